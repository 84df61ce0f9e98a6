// The store's rules between a file's text and the tree it keeps: the tree of a new file for
// anything it cannot use, and the store's own members in "Prefs".
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "prefs/PrefsText.h"

namespace host {
namespace {

// A save writes at most about forty times what it read (an empty array read in two bytes is
// written on lines indented 32 deep); a file smaller than this cannot reach the size limit.
constexpr std::size_t kAlwaysWritable = kPrefsMaxFileSize / 64;

// The members the store adds to "Prefs" where they are missing.
constexpr std::size_t kStoreMembers = 3;

PrefsValuePtr newFileTree() {
    PrefsValuePtr root = PrefsValue::makeObject();
    root->members()->emplace("Prefs", PrefsValue::makeObject());
    return root;
}

}  // namespace

PrefsValuePtr prefsTreeFromText(std::string fileContent, bool* usedFileTree) {
    const std::size_t fileSize = fileContent.size();
    std::size_t valuesRead = 0;
    PrefsValuePtr root = parsePrefsText(std::move(fileContent), &valuesRead);
    bool fileTree = root && root->member("Prefs");
    if (!fileTree) root = newFileTree();
    // A "Prefs" that is not an object stays as it is: the keys then run on their defaults.
    if (PrefsMembers* prefs = root->member("Prefs")->members()) {
        prefs->emplace("SaveCount", PrefsValue::make(std::int64_t{0}));
        prefs->emplace("__vn", PrefsValue::make(std::int64_t{0}));
        prefs->emplace("__vs", PrefsValue::make(std::string()));
    }
    // A tree whose text no save could write would keep every later save from happening, and the
    // user's settings with it: such a file is as unreadable as a damaged one. Only a large file
    // can swell past the size, and only one near the count can pass it with the store's members.
    const bool mayBeUnwritable = fileSize > kAlwaysWritable || valuesRead > kPrefsMaxValues - kStoreMembers;
    if (fileTree && mayBeUnwritable && !measurePrefsText(*root)) {
        fileTree = false;
        root = prefsTreeFromText(std::string());
    }
    if (usedFileTree) *usedFileTree = fileTree;
    return root;
}

PrefsValue* prefsSaveCount(const PrefsValue& root) {
    const PrefsValue* prefs = root.member("Prefs");
    PrefsValue* count = prefs ? prefs->member("SaveCount") : nullptr;
    return count && count->isNumber() ? count : nullptr;
}

void countPrefsSave(const PrefsValue& root) {
    PrefsValue* count = prefsSaveCount(root);
    if (!count) return;
    if (count->kind() == PrefsKind::Floating) {
        count->setFloating(count->floating() + 1.0);
    } else if (count->integer() < std::numeric_limits<std::int64_t>::max()) {
        count->setInteger(count->integer() + 1);
    }
}

}  // namespace host
