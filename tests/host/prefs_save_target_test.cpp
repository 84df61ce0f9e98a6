// Which file a save writes, and whether it may: a symbolic link's target (followed however it
// dangles or loops), and the file's own protection and owner, which a save respects.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "hdi/core/Preferences.h"
#include "host/Application.h"
#include "host/AtomicFile.h"
#include "prefs_support.h"

namespace {

namespace fs = std::filesystem;
using hdi::core::NumberPref;
using hdi::core::Preferences;
using prefs_support::folderListing;
using prefs_support::kFileSavedFiveTimes;
using prefs_support::kOtherUser;
using prefs_support::ProbeGuard;
using testing_support::readFile;
using testing_support::writeFile;

const std::string kSavedFile =
    "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":6,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"radius\":24\n\t}\n}";

// A store loaded from the old file's text with its radius changed to 24, so that a save that
// reaches a file writes kSavedFile there.
class PrefsSaveTarget : public testing::Test {
protected:
    void SetUp() override {
        const fs::path source = dir_ / "source";
        writeFile(source, kFileSavedFiveTimes);
        ASSERT_TRUE(Preferences::load(source.string(), prefs_));
        fs::remove(source);
        NumberPref radius;
        ASSERT_TRUE(prefs_.getOrCreateFloatPref("radius", 1.0, radius));
        radius.setFloatValue(24.0);
    }

    std::string file() const { return (dir_ / "Preferences").string(); }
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
    if (c.targetExists) writeFile(dir_ / c.target, kFileSavedFiveTimes);
    // A link that is followed before the last one: "hop" leads to the real folder's file.
    fs::create_symlink("real/Preferences", dir_ / "hop");
    fs::create_symlink(c.link, file());
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(fs::read_symlink(file()), c.link);
    EXPECT_EQ(readFile(dir_ / c.target), kSavedFile);
    EXPECT_EQ(folderListing(dir_ / "real"), "Preferences ");
}

INSTANTIATE_TEST_SUITE_P(Links, PrefsSaveThroughLink,
                         testing::Values(LinkCase{"to_a_file", "real/Preferences", "real/Preferences", true},
                                         LinkCase{"dangling_the_target_is_created", "real/Preferences",
                                                  "real/Preferences", false},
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

bool runsAsRoot() { return ::geteuid() == 0; }

struct stat statOf(const std::string& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info;
}

struct ProtectedCase {
    const char* name;
    unsigned mode;
    bool ownedByAnother;
    const char* reason;  // why the save failed, as the store gives it
};

std::ostream& operator<<(std::ostream& out, const ProtectedCase& c) { return out << c.name; }

class PrefsSaveProtected : public PrefsSaveTarget, public testing::WithParamInterface<ProtectedCase> {};

// The file's bits and owner decide, not the privileges of the process: root respects them too.
TEST_P(PrefsSaveProtected, FailsAndLeavesTheFileAsItWas) {
    const ProtectedCase& c = GetParam();
    writeFile(file(), kFileSavedFiveTimes);
    if (c.ownedByAnother) {
        if (!runsAsRoot()) GTEST_SKIP() << "only root can give a file to another user";
        ASSERT_EQ(::chown(file().c_str(), kOtherUser, kOtherUser), 0);
    }
    ASSERT_EQ(::chmod(file().c_str(), c.mode), 0);
    const struct stat before = statOf(file());

    EXPECT_FALSE(prefs_.save(file()));
    EXPECT_EQ(prefs_.saveError(), c.reason);
    // The headless host keeps the failure for its driver.
    const auto& failed = host::Application::instance().appInfo().failedPrefsSaves;
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.back().file, file());
    EXPECT_EQ(failed.back().reason, c.reason);
    const struct stat after = statOf(file());
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file must not be replaced";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, static_cast<off_t>(kFileSavedFiveTimes.size()));
    EXPECT_EQ(folderListing(dir_.path()), "Preferences ");
    if (c.ownedByAnother) {
        ASSERT_EQ(::chown(file().c_str(), ::geteuid(), ::getegid()), 0);
    }
    ASSERT_EQ(::chmod(file().c_str(), 0600), 0);
    EXPECT_EQ(readFile(file()), kFileSavedFiveTimes);

    // The failed save was not counted: the next one that succeeds is the sixth.
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(readFile(file()), kSavedFile);
    EXPECT_EQ(prefs_.saveError(), "");
}

constexpr const char* kWriteProtected = "the file is write-protected";
constexpr const char* kAnotherUsers = "the file belongs to another user";

INSTANTIATE_TEST_SUITE_P(Protection, PrefsSaveProtected,
                         testing::Values(ProtectedCase{"read_only", 0444, false, kWriteProtected},
                                         ProtectedCase{"unreadable", 0000, false, kWriteProtected},
                                         ProtectedCase{"writable_by_all_but_its_owner", 0466, false, kWriteProtected},
                                         ProtectedCase{"another_users", 0644, true, kAnotherUsers},
                                         ProtectedCase{"another_users_writable_by_all", 0666, true, kAnotherUsers}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes away the folder's write permission for one test and gives it back afterwards.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) { fs::permissions(folder_, fs::perms(0555)); }
    ~ReadOnlyFolder() { fs::permissions(folder_, fs::perms(0700)); }

private:
    fs::path folder_;
};

TEST_F(PrefsSaveTarget, WhereTheFolderTakesNoNewFileTheFileIsRewrittenInPlace) {
    if (runsAsRoot()) GTEST_SKIP() << "root may create files in any folder, so the save never needs to write in place";
    writeFile(file(), kFileSavedFiveTimes + std::string(100, ' '));
    ASSERT_EQ(::chmod(file().c_str(), 0640), 0);
    const ino_t inode = statOf(file()).st_ino;
    {
        ReadOnlyFolder readOnly(dir_.path());
        ASSERT_TRUE(prefs_.save(file()));
    }
    EXPECT_EQ(readFile(file()), kSavedFile) << "cut to the new text's length";
    EXPECT_EQ(statOf(file()).st_ino, inode);
    EXPECT_EQ(statOf(file()).st_mode & 07777, 0640u);
    EXPECT_EQ(folderListing(dir_.path()), "Preferences ");
}

// The same, with the folder's refusal made by the probe, so that it shows for root too.
TEST_F(PrefsSaveTarget, WhereTheFolderRefusesTheTemporaryFileTheFileIsRewrittenInPlace) {
    writeFile(file(), kFileSavedFiveTimes);
    const ino_t inode = statOf(file()).st_ino;
    for (int refusal : {EACCES, EPERM}) {
        ProbeGuard refusing(
            [refusal](host::AtomicWriteStep step) { return step == host::AtomicWriteStep::Created ? refusal : 0; });
        ASSERT_TRUE(prefs_.save(file()));
        EXPECT_EQ(statOf(file()).st_ino, inode);
        EXPECT_EQ(folderListing(dir_.path()), "Preferences ");
    }
    EXPECT_NE(readFile(file()).find("\"SaveCount\":7,"), std::string::npos) << readFile(file());
}

TEST_F(PrefsSaveTarget, WhereTheFolderTakesNoNewFileNoFileIsCreated) {
    ProbeGuard refusing([](host::AtomicWriteStep step) { return step == host::AtomicWriteStep::Created ? EACCES : 0; });
    EXPECT_FALSE(prefs_.save(file()));
    EXPECT_EQ(folderListing(dir_.path()), "");
}

TEST_F(PrefsSaveTarget, WhereTheFolderTakesNoNewFileAReadOnlyFileStaysAsItWas) {
    writeFile(file(), kFileSavedFiveTimes);
    ASSERT_EQ(::chmod(file().c_str(), 0444), 0);
    {
        ReadOnlyFolder readOnly(dir_.path());
        EXPECT_FALSE(prefs_.save(file()));
        // Root may create the file: the folder's bits do not hold it back.
        if (!runsAsRoot()) {
            EXPECT_FALSE(prefs_.save((dir_ / "New").string()));
        }
    }
    EXPECT_EQ(readFile(file()), kFileSavedFiveTimes);
    EXPECT_EQ(statOf(file()).st_mode & 07777, 0444u);
}

}  // namespace
