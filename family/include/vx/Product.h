// The product this build of the family base belongs to: its names, version and the addresses of
// its maker. Every address lies under the reserved ".example" domain, so nothing real is reached.
#pragma once

namespace vx::product {

inline constexpr const char* kName = "Railwright Tools";       // shown in menus, dialogs and messages
inline constexpr const char* kBundleName = "RailwrightTools";  // the download file's stem
inline constexpr const char* kVersionText = "16.0.3";
inline constexpr double kVersionNumber = 16.03;  // an update server answer above it is newer
inline constexpr const char* kMajorVersionText = "16";
inline constexpr const char* kProductCode = "RWTL";

inline constexpr const char* kMakerFolder = "Ondrel";
inline constexpr const char* kProductFolder = "Railwright Tools 16";
inline constexpr const char* kPrefsFileName = "Preferences";
// Where start-up keeps a preference file it could not read before replacing it with the defaults.
inline constexpr const char* kUnreadablePrefsFileName = "Preferences.unreadable";
// The submenu under the host's Preferences menu that the family's plug-ins share.
inline constexpr const char* kFamilyPrefsMenu = "Ondrel Plugins";

inline constexpr const char* kUpdateServer = "updates.ondrel.example";
inline constexpr const char* kWebSite = "https://www.ondrel.example/";
inline constexpr const char* kWebSiteName = "www.ondrel.example";
inline constexpr const char* kSupportAddress = "support@ondrel.example";
inline constexpr const char* kFrameworkMakerSite = "https://www.hotdoor.example";

}  // namespace vx::product
