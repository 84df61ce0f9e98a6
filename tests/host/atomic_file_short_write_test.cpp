// A save whose writes the system takes only in part: the write must go on from the byte where the
// last one stopped, in the middle of a piece as at its end, and after a call that a signal
// interrupted before it wrote anything.
//
// A signal, a pipe's slow reader, a file-size limit or a full disk shortens a write, but a regular
// file on a local disk is written whole, signal or not. So this program is linked with the
// system's writev wrapped (--wrap=writev, see tests/CMakeLists.txt): while a test asks for it,
// every call takes only a few bytes, and every other one fails with EINTR having taken none.
#include <gtest/gtest.h>

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "host/AtomicFile.h"
#include "prefs_support.h"

extern "C" ssize_t __real_writev(int fd, const iovec* pieces, int count);
extern "C" ssize_t __wrap_writev(int fd, const iovec* pieces, int count);

namespace {

struct ShortWrites {
    std::size_t takeAtMost = 0;  // 0: the system's writev unchanged
    bool interruptNext = true;
    int shortened = 0;    // calls that took less than they were given
    int interrupted = 0;  // calls that took nothing, with EINTR
};
ShortWrites shortWrites;

// Short writes for as long as it lives.
class ShortWritesGuard {
public:
    explicit ShortWritesGuard(std::size_t takeAtMost) { shortWrites = ShortWrites{takeAtMost}; }
    ~ShortWritesGuard() { shortWrites = ShortWrites{}; }
    ShortWritesGuard(const ShortWritesGuard&) = delete;
    ShortWritesGuard& operator=(const ShortWritesGuard&) = delete;
};

}  // namespace

extern "C" ssize_t __wrap_writev(int fd, const iovec* pieces, int count) {
    ShortWrites& s = shortWrites;
    if (s.takeAtMost == 0) return __real_writev(fd, pieces, count);
    s.interruptNext = !s.interruptNext;
    if (!s.interruptNext) {
        ++s.interrupted;
        errno = EINTR;
        return -1;
    }
    std::vector<iovec> taken;
    std::size_t given = 0;
    std::size_t left = s.takeAtMost;
    for (int i = 0; i < count; ++i) {
        given += pieces[i].iov_len;
        const std::size_t n = std::min(left, pieces[i].iov_len);
        if (n > 0) taken.push_back({pieces[i].iov_base, n});
        left -= n;
    }
    const ssize_t written = __real_writev(fd, taken.data(), static_cast<int>(taken.size()));
    if (written >= 0 && static_cast<std::size_t>(written) < given) ++s.shortened;
    return written;
}

namespace {

namespace fs = std::filesystem;
using host::AtomicWriteStep;
using prefs_support::ProbeGuard;
using testing_support::readFile;
using testing_support::writeFile;

// Printable text in which no stretch repeats another, so that bytes written twice or skipped
// show wherever they fall.
std::string varied(std::size_t length) {
    std::mt19937 random(20240307);
    std::uniform_int_distribution<int> letter('!', '~');
    std::string text(length, ' ');
    for (char& c : text) c = static_cast<char>(letter(random));
    return text;
}

// Cut sizes that end calls inside pieces, at no fixed place in them.
constexpr std::size_t kTakeAtMost = 4093;

class ShortWriteSave : public testing::Test {
protected:
    testing_support::TempDir dir;
};

TEST_F(ShortWriteSave, AStreamedTextReachesTheTemporaryFileWhole) {
    const fs::path file = dir / "plan.svg";
    writeFile(file, "the old plan");
    // Pieces shorter and longer than one call takes, an empty one among them.
    const std::string text = varied(600000);
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length, length = length * 7 % 13001 + 1)
        pieces.push_back(std::string_view(text).substr(at, length));

    std::string error;
    {
        const ShortWritesGuard cut(kTakeAtMost);
        const host::TextProducer produce = [&](const host::TextSink& write, std::string&) {
            return std::all_of(pieces.begin(), pieces.end(), write);
        };
        ASSERT_TRUE(host::writeFileAtomically(file, produce, error)) << error;
        // The stand-in was called, and cut calls short.
        EXPECT_GT(shortWrites.shortened, 0);
        EXPECT_GT(shortWrites.interrupted, 0);
    }
    EXPECT_TRUE(readFile(file) == text) << "the saved file differs from the text";
}

// Written in place, the text and the spaces over the old file's longer tail go as one list of
// pieces; the file holds both, exactly to the old length, until it is cut to the text.
TEST_F(ShortWriteSave, TheTextAndTheSpacesOfARewriteInPlaceReachTheFileWhole) {
    const fs::path file = dir / "plan.json";
    const std::string text = varied(10000);
    const std::size_t oldLength = text.size() + (5u << 19) + 123;  // spaces in pieces of 1 MiB and less
    writeFile(file, std::string(oldLength, 'o'));

    std::string beforeTheCut;
    std::string error;
    {
        const ShortWritesGuard cut(kTakeAtMost);
        const ProbeGuard inPlace([&](AtomicWriteStep step) {
            if (step == AtomicWriteStep::Created) return EACCES;  // the folder takes no new file
            if (step == AtomicWriteStep::Overwritten) beforeTheCut = readFile(file);
            return 0;
        });
        ASSERT_TRUE(host::writeFileAtomically(file, text, error)) << error;
        // The stand-in was called, and cut calls short.
        EXPECT_GT(shortWrites.shortened, 0);
        EXPECT_GT(shortWrites.interrupted, 0);
    }
    EXPECT_TRUE(beforeTheCut == text + std::string(oldLength - text.size(), ' '))
        << "before the cut the file held " << beforeTheCut.size() << " bytes, not the text and "
        << oldLength - text.size() << " spaces";
    EXPECT_TRUE(readFile(file) == text) << "the saved file differs from the text";
}

}  // namespace
