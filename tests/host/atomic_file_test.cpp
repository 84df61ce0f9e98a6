// Why a save failed, as the atomic save reports it, with the old file left whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "host/AtomicFile.h"
#include "prefs_support.h"

namespace {

namespace fs = std::filesystem;
using prefs_support::ProbeGuard;
using testing_support::readFile;
using testing_support::writeFile;

class AtomicSave : public testing::Test {
protected:
    testing_support::TempDir dir;
};

TEST_F(AtomicSave, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    const fs::path folder = dir / "plan.svg";
    fs::create_directory(folder);
    std::string error;
    EXPECT_FALSE(host::writeFileAtomically(folder, "<svg/>", error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_TRUE(fs::is_directory(folder));

    // A pipe would hold a writer until something reads it; it is refused without being opened.
    const fs::path pipe = dir / "plan.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    error.clear();
    EXPECT_FALSE(host::writeFileAtomically(pipe, "{}", error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              2);  // no temporary file left
}

TEST_F(AtomicSave, AFullDiskKeepsTheOldFileWholeAndSaysSo) {
    const fs::path file = dir / "plan.svg";
    writeFile(file, "the old plan");
    ProbeGuard full([](host::AtomicWriteStep step) { return step == host::AtomicWriteStep::Written ? ENOSPC : 0; });
    std::string error;
    EXPECT_FALSE(host::writeFileAtomically(file, std::string(100000, 'x'), error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(readFile(file), "the old plan");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(AtomicSave, AMissingFolderAndALinkLoopAreNamed) {
    std::string error;
    EXPECT_FALSE(host::writeFileAtomically(dir / "no-such-folder" / "plan.svg", "x", error));
    EXPECT_EQ(error, "No such file or directory");
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    EXPECT_FALSE(host::writeFileAtomically(dir / "a", "x", error));
    EXPECT_EQ(error, "a loop of symbolic links");
}

TEST_F(AtomicSave, AWriteProtectedFileIsNamedSo) {
    const fs::path file = dir / "plan.svg";
    writeFile(file, "old");
    fs::permissions(file, fs::perms::owner_read);
    std::string error;
    EXPECT_FALSE(host::writeFileAtomically(file, "new", error));
    EXPECT_EQ(error, "the file is write-protected");
    EXPECT_EQ(readFile(file), "old");
}

// A text made as it is written: a refusal after some pieces reached the temporary file leaves the
// old file whole and nothing beside it, and says the producer's reason.
TEST_F(AtomicSave, AStreamedTextRefusedHalfWayLeavesTheOldFile) {
    const fs::path file = dir / "plan.json";
    writeFile(file, "the old plan");
    std::string error;
    EXPECT_FALSE(host::writeFileAtomically(
        file,
        [](const host::TextSink& write, std::string& why) {
            if (!write(std::string(1 << 20, 'x')) || !write("more")) return false;
            why = "refused at the end";
            return false;
        },
        error));
    EXPECT_EQ(error, "refused at the end");
    EXPECT_EQ(readFile(file), "the old plan");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    ASSERT_TRUE(host::writeFileAtomically(
        file, [](const host::TextSink& write, std::string&) { return write("new ") && write("plan"); }, error));
    EXPECT_EQ(readFile(file), "new plan");
}

}  // namespace
