// Which file a save writes, and whether it may: a symbolic link's target (followed however it
// dangles or loops), and the file's own protection and owner, which a save respects.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "TempDir.h"
#include "hdi/core/Preferences.h"
#include "host/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using hdi::core::NumberPref;
using hdi::core::Preferences;
using testing_support::readFile;
using testing_support::writeFile;

const std::string kOldFile =
    "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":5,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"radius\":30\n\t}\n}";
const std::string kSavedFile =
    "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":6,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"radius\":24\n\t}\n}";

// A store loaded from the old file's text with its radius changed to 24, so that a save that
// reaches a file writes kSavedFile there.
class PrefsSaveTarget : public testing::Test {
protected:
    void SetUp() override {
        const fs::path source = dir_ / "source";
        writeFile(source, kOldFile);
        ASSERT_TRUE(Preferences::load(source.string(), prefs_));
        fs::remove(source);
        NumberPref radius;
        ASSERT_TRUE(prefs_.getOrCreateFloatPref("radius", 1.0, radius));
        radius.setFloatValue(24.0);
    }

    std::string file() const { return (dir_ / "Preferences").string(); }

    // The names in the folder, sorted, with a slash after a folder and "@" after a link.
    std::string folderListing(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string() + (entry.is_symlink() ? "@" : entry.is_directory() ? "/" : ""));
        std::string listing;
        for (const std::string& name : names) listing += name + " ";
        return listing;
    }

    testing_support::TempDir dir_;
    Preferences prefs_;
};

struct LinkCase {
    const char* name;
    const char* link;    // what the link "Preferences" holds
    const char* target;  // the file the save must write, in the test's folder
    bool targetExists;
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c) { return out << c.name; }

class PrefsSaveThroughLink : public PrefsSaveTarget, public testing::WithParamInterface<LinkCase> {};

TEST_P(PrefsSaveThroughLink, WritesTheLinksTargetAndKeepsTheLink) {
    const LinkCase& c = GetParam();
    fs::create_directory(dir_ / "real");
    if (c.targetExists) writeFile(dir_ / c.target, kOldFile);
    // A link that is followed before the last one: "hop" leads to the real folder's file.
    fs::create_symlink("real/Preferences", dir_ / "hop");
    fs::create_symlink(c.link, file());
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(fs::read_symlink(file()), c.link);
    EXPECT_EQ(readFile(dir_ / c.target), kSavedFile);
    EXPECT_EQ(folderListing(dir_ / "real"), "Preferences ");
}

INSTANTIATE_TEST_SUITE_P(
    Links, PrefsSaveThroughLink,
    testing::Values(LinkCase{"to_a_file", "real/Preferences", "real/Preferences", true},
                    LinkCase{"dangling_the_target_is_created", "real/Preferences", "real/Preferences", false},
                    LinkCase{"through_another_link", "hop", "real/Preferences", true},
                    LinkCase{"dangling_through_another_link", "hop", "real/Preferences", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsSaveTarget, ThroughAnAbsoluteLinkIntoAnotherFolder) {
    testing_support::TempDir elsewhere;
    fs::create_symlink(elsewhere / "Prefs.json", file());
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(readFile(elsewhere / "Prefs.json"), kSavedFile);
    EXPECT_TRUE(fs::is_symlink(file()));
}

TEST_F(PrefsSaveTarget, ALinkLoopFailsAndWritesNothing) {
    fs::create_symlink("Other", file());
    fs::create_symlink("Preferences", dir_ / "Other");
    fs::create_symlink("Self", dir_ / "Self");
    EXPECT_FALSE(prefs_.save(file()));
    EXPECT_FALSE(prefs_.save((dir_ / "Self").string()));
    EXPECT_EQ(folderListing(dir_.path()), "Other@ Preferences@ Self@ ");
    EXPECT_EQ(fs::read_symlink(file()), "Other");
    EXPECT_EQ(fs::read_symlink(dir_ / "Other"), "Preferences");
}

TEST_F(PrefsSaveTarget, ALinkToAFolderIsNotSavedOver) {
    fs::create_directory(dir_ / "folder");
    fs::create_symlink("folder", file());
    EXPECT_FALSE(prefs_.save(file()));
    EXPECT_EQ(folderListing(dir_.path()), "Preferences@ folder/ ");
    EXPECT_EQ(folderListing(dir_ / "folder"), "");
}

}  // namespace
