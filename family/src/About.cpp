#include "vx/About.h"

#include <cstdint>
#include <memory>

#include "hdi/core/Alerts.h"
#include "hdi/core/Callback.h"
#include "hdi/core/Illustrator.h"
#include "vx/Product.h"
#include "vx/vxBasePrefs.h"

namespace vx {

namespace {

using Bound = hdi::core::__Callback<About>;

constexpr const char* kAboutMenu = "About Ondrel Plugins";
constexpr std::int16_t kBannerImage = 16500;

}  // namespace

About::About() = default;

// The host keeps the menu and the box: shutdown and preShutdown remove them.
About::~About() = default;

void About::init() {}

void About::startup() {
    hdi::core::Illustrator* host = hdi::core::Illustrator::instance();
    const std::uint32_t count = host->menuGroupCount();
    std::unique_ptr<hdi::core::MenuGroup> group;
    for (std::uint32_t i = 0; i < count; ++i) {
        group = host->menuGroupAtIndex(i);
        // A sibling of the family that started earlier made the submenu; a group known without
        // its opening item is no submenu to join.
        if (!group || group->isPartial() || group->text() != kAboutMenu) continue;
        aboutGroup = hdi::core::__accessCtor(group->aiMenuGroup(), group->aiMenuItemHandle());
        break;
    }
    group.reset();
    if (aboutGroup.isEmpty())
        aboutGroup = hdi::core::MenuGroup(hdi::core::AboutBuiltinMenuGroup, kAboutMenu, true, false, false, false);
    aboutItem = hdi::core::MenuItem(aboutGroup, std::string(product::kName) + "...", Bound(this, &About::__aboutBoxCB));
}

void About::postStartup() {
    using namespace hdi::core;
    aboutDialog = ModalDialog(std::string("About ") + product::kName, Size(300, 264));

    // No width, just right of the content: there only so that Command-period closes the box.
    Button cancelKey(Point(310, 0), "", 0);
    cancelKey.setStyle(CancelStyleType);
    cancelKey.setClickCallback(Bound(this, &About::__aboutOKbtnCB));
    aboutDialog.addWidget(cancelKey);

    const Label banner(Rect(Point(0, 0), Size(300, 104)), Widget::ImageIDs(kBannerImage, kBannerImage, kBannerImage));
    aboutDialog.addWidget(banner);

    versionText = std::string("Version ") + product::kVersionText;
    versionLabel = Label(Point(20, 116), versionText, 260);
    versionLabel.setEnabled(true);
    versionLabel.setBold(false);
    aboutDialog.addWidget(versionLabel);

    userLabel = Label(Point(20, 154), userText, 260);
    userLabel.setBold(false);
    aboutDialog.addWidget(userLabel);

    Button checkUpdates(Point(20, 196), "Check for updates", 155);
    checkUpdates.setStyle(NormalStyleType);
    checkUpdates.setClickCallback(Bound(this, &About::__checkUpdatesBtnCB));
    aboutDialog.addWidget(checkUpdates);

    ackButton = Button(Point(20, checkUpdates.frame().bottomLeft().y + 8), "Acknowledgements", 155);
    ackButton.setStyle(NormalStyleType);
    ackButton.setClickCallback(Bound(this, &About::__ackHDIBtnCB));
    aboutDialog.addWidget(ackButton);

    Button ok(Point(185, ackButton.frame().topLeft().y), "OK", 95);
    ok.setStyle(DefaultStyleType);
    ok.setClickCallback(Bound(this, &About::__aboutOKbtnCB));
    aboutDialog.addWidget(ok);
}

void About::preShutdown() { aboutDialog.destroy(); }

// The item goes first: the shared submenu is removed only once it holds no item, and the host
// keeps it while a sibling's items are still in it.
void About::shutdown() {
    aboutItem.destroy();
    aboutGroup.destroy();
}

void About::__aboutBoxCB() {
    hdi::core::Illustrator* host = hdi::core::Illustrator::instance();
    userText = host->userName();
    if (!host->userOrganization().empty()) userText += " - " + host->userOrganization();
    userLabel.setText(userText);
    aboutDialog.show();
}

void About::__aboutOKbtnCB() { aboutDialog.dismiss(); }

// The box closes first; the check's answer comes later, as for any check the user asked for.
void About::__checkUpdatesBtnCB() {
    aboutDialog.dismiss();
    if (prefs) prefs->GETversion(true);
}

void About::__ackHDIBtnCB() {
    hdi::core::alerts::message(std::string("This product was built using Hot Door CORE ") + "\n" + "(" +
                               product::kFrameworkMakerSite + ")");
    ackButton.blur();
}

void About::__RegBtnCB() {
    hdi::core::Illustrator::instance()->openURL(std::string(product::kWebSite) + "downloads/plugins");
}

void About::__URLbtnCB() { hdi::core::Illustrator::instance()->openURL(product::kWebSite); }

}  // namespace vx
