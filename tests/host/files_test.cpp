// The framework's files: the user's preferences folder and folders made with exact bits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "HostFixture.h"
#include "hdi/core/Files.h"

namespace {

namespace files = hdi::core::files;
using testing_support::writeFile;

// Keeps the permission, setuid, setgid and sticky bits. A failed stat gives 0, which matches none
// of the expected values.
unsigned modeBits(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

// Sets a process mask for the test's length.
class MaskedTest : public testing_support::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // With mask 077, a folder made under the mask alone would lose its group and other bits,
        // so the expected 0770, 0750 and 0777 results show the bits are applied regardless of the
        // mask.
        saved_ = ::umask(077);
    }
    void TearDown() override {
        ::umask(saved_);
        HostTest::TearDown();
    }

private:
    mode_t saved_ = 0;
};

using Files = MaskedTest;

TEST_F(Files, ThePreferencesPathLiesInTheRootAndIsMadeOnlyWhenAsked) {
    // Without the flag, the path is only computed and nothing is created; with it, the folder is
    // made with mode 0770.
    EXPECT_EQ(files::platformPrefsPath("Maker", false), tmp.path().string() + "/Maker");
    EXPECT_FALSE(files::exists((tmp / "Maker").string()));
    EXPECT_EQ(files::platformPrefsPath("Maker", true), tmp.path().string() + "/Maker");
    EXPECT_EQ(modeBits(tmp / "Maker"), 0770u);
}

TEST_F(Files, FoldersGetExactlyTheBitsAskedFor) {
    // 01770 includes the sticky bit, which `modeBits` keeps, so it must come through as well.
    for (unsigned bits : {0777u, 0750u, 0700u, 01770u}) {
        const auto folder = tmp / ("f" + std::to_string(bits));
        EXPECT_TRUE(files::makeDirectory(folder.string(), bits));
        EXPECT_EQ(modeBits(folder), bits);
    }
}

TEST_F(Files, AnExistingFolderCountsAsMadeAndKeepsItsBits) {
    std::filesystem::create_directory(tmp / "there");
    std::filesystem::permissions(tmp / "there", std::filesystem::perms(0755));
    // A folder that already exists counts as made and keeps 0755 rather than taking the requested
    // 0700.
    EXPECT_TRUE(files::makeDirectory((tmp / "there").string(), 0700));
    EXPECT_EQ(modeBits(tmp / "there"), 0755u);
}

TEST_F(Files, NoFolderWhereAFileIsOrTheParentIsMissing) {
    writeFile(tmp / "file", "x");
    EXPECT_FALSE(files::makeDirectory((tmp / "file").string(), 0700));
    // Parents are never created, and neither is a folder under a file.
    EXPECT_FALSE(files::makeDirectory((tmp / "missing" / "child").string(), 0700));
    EXPECT_FALSE(files::makeDirectory((tmp / "file" / "child").string(), 0700));
}

TEST_F(Files, ExistsForFilesAndFolders) {
    writeFile(tmp / "file", "");
    EXPECT_TRUE(files::exists((tmp / "file").string()));
    EXPECT_TRUE(files::exists(tmp.path().string()));
    EXPECT_FALSE(files::exists((tmp / "none").string()));
    EXPECT_FALSE(files::exists(""));
}

}  // namespace
