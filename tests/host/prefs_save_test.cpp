// Saving the preference file: a save replaces the file whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "hdi/core/Preferences.h"
#include "host/AtomicFile.h"
#include "prefs_support.h"

namespace {

namespace fs = std::filesystem;
using hdi::core::NumberPref;
using hdi::core::Preferences;
using host::AtomicWriteStep;
using prefs_support::kFileSavedFiveTimes;
using prefs_support::ProbeGuard;
using prefs_support::stepName;
using testing_support::readFile;
using testing_support::writeFile;

class PrefsSave : public testing::Test {
protected:
    // Loads a file saved five times, with radius 30 and SaveCount 5. It then sets radius to 24 in
    // memory only, so the disk and the store differ until a save succeeds. The ASSERTs stop a test
    // whose starting state could not be built.
    void SetUp() override {
        writeFile(file(), kFileSavedFiveTimes);
        ASSERT_TRUE(Preferences::load(file(), prefs_));
        ASSERT_TRUE(prefs_.getOrCreateFloatPref("radius", 1.0, radius_));
        radius_.setFloatValue(24.0);
    }

    // Built on each call from the fixture's temporary folder, so each test works on a file of its
    // own.
    std::string file() const { return (dir_ / "Preferences").string(); }

    // Counts every entry of the folder, files and folders alike. One means only the preference
    // file is there; two means a save's temporary file was left behind.
    std::size_t filesInFolder() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path())) ++count;
        return count;
    }

    // Declared first, so it is constructed before and destroyed after the store and its handle.
    testing_support::TempDir dir_;
    Preferences prefs_;
    NumberPref radius_;
};

// The same failing-save test runs once for each step listed at the instantiation. The parameter is
// the step at which the probe makes the save fail.
class PrefsSaveFailing : public PrefsSave, public testing::WithParamInterface<AtomicWriteStep> {};

TEST_P(PrefsSaveFailing, LeavesTheOldFileAndCountAsTheyWere) {
    {
        // The probe returns EIO at the chosen step and 0 at every other step. The block ends the
        // guard, which puts the previous probe back before the later successful save.
        ProbeGuard failing([](AtomicWriteStep step) { return step == GetParam() ? EIO : 0; });
        EXPECT_FALSE(prefs_.save(file()));
    }
    // The message is the one for the EIO that the probe returned.
    EXPECT_EQ(prefs_.saveError(), "Input/output error");
    EXPECT_EQ(readFile(file()), kFileSavedFiveTimes);
    // Whichever step failed, the failed save's temporary file has been removed.
    EXPECT_EQ(filesInFolder(), 1u) << "the temporary file must go";
    EXPECT_EQ(radius_.floatValue(), 24.0) << "the values in memory stay";

    // The failed save is not counted: the next one is the sixth.
    ASSERT_TRUE(prefs_.save(file()));
    // The file held SaveCount 5 and the failed save did not raise it, so this save writes 6. The
    // search includes the comma so that a longer number such as 60 would not match.
    const std::string text = readFile(file());
    EXPECT_NE(text.find("\"SaveCount\":6,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"radius\":24"), std::string::npos) << text;
}

// The failure is injected after the temporary file is created, after it is written, after it is
// flushed and after it is closed.
INSTANTIATE_TEST_SUITE_P(Store, PrefsSaveFailing,
                         testing::Values(AtomicWriteStep::Created, AtomicWriteStep::Written, AtomicWriteStep::Flushed,
                                         AtomicWriteStep::Closed));

using PrefsSaveDeathTest = PrefsSave;

// The process dies after the new text is on the disk and before the rename: the kind of
// interruption that left a truncated file when the file was rewritten in place. The child is
// forked, so it saves over this fixture's own file.
TEST_F(PrefsSaveDeathTest, InterruptedBetweenWritingAndRenamingLeavesTheOldFileReadable) {
    // EXPECT_EXIT runs the block in a child process. The probe ends the child with std::_Exit(3)
    // at the Closed step, which skips destructors and exit handlers, so the save stops after the
    // text is closed and before the rename. The parent only checks for exit code 3.
    EXPECT_EXIT(
        {
            host::setAtomicWriteProbe([](AtomicWriteStep step) {
                if (step == AtomicWriteStep::Closed) std::_Exit(3);
                return 0;
            });
            prefs_.save(file());
        },
        testing::ExitedWithCode(3), "");

    // The parent works from a new store, because the child's save changed nothing the parent can
    // see.
    EXPECT_EQ(readFile(file()), kFileSavedFiveTimes);
    Preferences next;
    ASSERT_TRUE(Preferences::load(file(), next));
    NumberPref radius;
    ASSERT_TRUE(next.getOrCreateFloatPref("radius", 1.0, radius));
    // This is the file's 30, not the 24 set in memory by the fixture.
    EXPECT_EQ(radius.floatValue(), 30.0);

    // The dead save's temporary file is in the way of nothing, and the next save removes it.
    EXPECT_EQ(filesInFolder(), 2u);
    // 12 differs from both 30 and 24, so the check below can only pass if this save wrote the
    // file.
    radius.setFloatValue(12.0);
    ASSERT_TRUE(next.save(file()));
    EXPECT_NE(readFile(file()).find("\"radius\":12"), std::string::npos);
    // Back to one entry: the successful save also cleared the temporary file the dead child left.
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(PrefsSave, KeepsTheOldFilesPermissionBits) {
    // 0640 differs from the 0600 that a temporary file is created with (see the test below). A
    // save that kept the temporary file's own bits would therefore fail this check.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(readFile(file()).find("\"radius\":24"), std::string::npos);
}

// The permission bits of the save's temporary file at each step, read from the folder.
class TemporaryModes {
public:
    // At every step, the probe lists the folder and appends "step:mode " for each entry named like
    // the save's temporary file. One save thus gives a string such as "created:0600 written:0600
    // flushed:0640 closed:0640 ".
    explicit TemporaryModes(const fs::path& folder)
        : guard_([this, folder](AtomicWriteStep step) {
              for (const auto& entry : fs::directory_iterator(folder))
                  if (entry.path().filename().string().starts_with(".Preferences.save-"))
                      seen_ += stepName(step) + ":" + modeText(entry.path()) + " ";
              return 0;
          }) {}
    const std::string& seen() const { return seen_; }

    // Gives the low twelve mode bits as four octal digits, e.g. "0644", or "none" when stat fails.
    static std::string modeText(const fs::path& file) {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) return "none";
        // After masking with 07777 the value never needs more than four octal digits, so eight
        // bytes hold it and the terminator.
        char text[8];
        std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return text;
    }

private:
    std::string seen_;
    // Declared after seen_, so the guard is destroyed first and the probe can never append to a
    // destroyed string.
    ProbeGuard guard_;
};

// The text is the file's, so only its owner may see it before the old file's bits are set; a
// crash between the steps leaves nothing more readable.
TEST_F(PrefsSave, TheTemporaryFileIsPrivateUntilItsTextIsWritten) {
    // Fixing the umask at 022 makes a plain create give 0666 & ~022 = 0644. The old mask is
    // restored at the end.
    const mode_t mask = ::umask(022);
    for (const char* old : {"0644", "0600", "0640"}) {
        // strtol with base 8 turns "0640" into the mode bits, so the same string serves as the
        // input and as modeText's expected output.
        fs::permissions(file(), static_cast<fs::perms>(std::strtol(old, nullptr, 8)));
        std::string seen;
        {
            TemporaryModes modes(dir_.path());
            EXPECT_TRUE(prefs_.save(file()));
            seen = modes.seen();
        }
        // The temporary file stays 0600 while the text is written, then takes the old file's bits
        // from the flush on. The replaced file ends with those bits.
        EXPECT_EQ(seen, std::string("created:0600 written:0600 flushed:") + old + " closed:" + old + " ");
        EXPECT_EQ(TemporaryModes::modeText(file()), old);
    }
    // With no old file there are no bits to copy, so the temporary file goes from 0600 to the
    // plain create's 0644.
    fs::remove(file());
    {
        TemporaryModes modes(dir_.path());
        EXPECT_TRUE(prefs_.save(file()));
        EXPECT_EQ(modes.seen(), "created:0600 written:0600 flushed:0644 closed:0644 ");
    }
    ::umask(mask);
    EXPECT_EQ(TemporaryModes::modeText(file()), "0644");
}

TEST_F(PrefsSave, ANewFileGetsTheBitsOfThePlainCreate) {
    // Under umask 027, 0666 & ~027 = 0640. The mask is restored before the ASSERT, so a failing
    // test does not leave the process's umask changed.
    const mode_t mask = ::umask(027);
    const std::string fresh = (dir_ / "Fresh").string();
    const bool saved = prefs_.save(fresh);
    ::umask(mask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Moves the file into real/ and puts a symbolic link in its place. The save must write the target
// and leave the link in place.
TEST_F(PrefsSave, ThroughASymbolicLinkTheTargetIsReplacedAndTheLinkStays) {
    const fs::path elsewhere = dir_ / "real";
    fs::create_directory(elsewhere);
    const fs::path target = elsewhere / "Preferences";
    fs::rename(file(), target);
    fs::create_symlink(target, file());
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_NE(readFile(target).find("\"radius\":24"), std::string::npos);
}

TEST_F(PrefsSave, IntoAMissingFolderFailsAndLeavesNothing) {
    // The save fails and creates neither the folder nor a temporary file in dir_.
    EXPECT_FALSE(prefs_.save((dir_ / "missing" / "Preferences").string()));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_EQ(filesInFolder(), 1u);
}

// The writer escapes only the double quote, so a trailing backslash would stand before the closing
// quote. The save is refused before the file is touched, and SaveCount stays 5.
TEST_F(PrefsSave, ATextThatNoFileCouldCarryFailsTheSaveAndKeepsTheOldFile) {
    hdi::core::StringPref path;
    ASSERT_TRUE(prefs_.getOrCreateStringPref("folder", "", path));
    path.setStringValue("C:\\Plans\\");
    EXPECT_FALSE(prefs_.save(file()));
    EXPECT_EQ(prefs_.saveError(),
              "the text would not read back (a text ending in a backslash, or past the reader's limits)");
    EXPECT_EQ(readFile(file()), kFileSavedFiveTimes);
    // Without the trailing backslash the same key saves. SaveCount 6 shows the refused save was
    // not counted.
    path.setStringValue("C:\\Plans");
    EXPECT_TRUE(prefs_.save(file()));
    EXPECT_NE(readFile(file()).find("\"SaveCount\":6,"), std::string::npos);
}

}  // namespace
