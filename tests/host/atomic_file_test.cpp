// Why a save failed, as the atomic save reports it, with the old file left whole.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "host/AtomicFile.h"
#include "prefs_support.h"

namespace {

namespace fs = std::filesystem;
using prefs_support::folderListing;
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

// Holds the process's files to a size, as a full disk would, and gives the limit back afterwards.
// The signal is ignored meanwhile, so that a write past the limit fails with EFBIG as one on a
// full disk fails with ENOSPC, instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        held_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (held_) ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool held() const { return held_; }

private:
    void (*signal_)(int);
    rlimit previous_{};
    bool held_ = false;
};

struct InPlaceCase {
    const char* name;
    std::size_t oldSize;
    rlim_t limit;
    std::size_t newSize;
    bool saved;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class AtomicSaveInPlace : public testing::TestWithParam<InPlaceCase> {
protected:
    testing_support::TempDir dir;
};

// Where the folder takes no new file, the file is written over; a text that has no room must
// leave it whole, at its old length, and say why, rather than be cut where the room ran out. The
// limit refuses the space itself where the file system reserves it (ext4, tmpfs), and the zero
// bytes the C library writes block by block in its stead where it cannot (ext2): there the
// reservation of a text some blocks past the limit grows the file before the limit stops it.
TEST_P(AtomicSaveInPlace, UnderAFileSizeLimitATextWithoutRoomLeavesTheOldFileWhole) {
    const InPlaceCase& c = GetParam();
    const fs::path file = dir / "Preferences";
    const std::string old(c.oldSize, 'o');
    const std::string text(c.newSize, 'n');
    writeFile(file, old);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ProbeGuard noNewFile(
        [](host::AtomicWriteStep step) { return step == host::AtomicWriteStep::Created ? EACCES : 0; });
    std::string error;
    bool saved = false;
    {
        FileSizeLimit limit(c.limit);
        ASSERT_TRUE(limit.held());
        saved = host::writeFileAtomically(file, text, error);
    }
    EXPECT_EQ(saved, c.saved) << error;
    EXPECT_EQ(error, c.saved ? "" : "File too large");
    const std::string now = readFile(file);
    EXPECT_EQ(now.size(), c.saved ? c.newSize : c.oldSize);
    EXPECT_TRUE(now == (c.saved ? text : old)) << "the file begins " << now.substr(0, 16);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(folderListing(dir.path()), "Preferences ");
}

// A preference file of one block whose save adds a byte, a text some blocks past the limit, and
// texts that fit: shorter, and longer than the old file.
INSTANTIATE_TEST_SUITE_P(Sizes, AtomicSaveInPlace,
                         testing::Values(InPlaceCase{"one_byte_more", 4096, 4096, 4097, false},
                                         InPlaceCase{"blocks_more", 4096, 10000, 16384, false},
                                         InPlaceCase{"shorter", 4096, 4096, 100, true},
                                         InPlaceCase{"longer_within_the_limit", 4096, 10000, 8192, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
