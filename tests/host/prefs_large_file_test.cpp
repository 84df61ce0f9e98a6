// Preference files far larger than any the store writes: a sparse file of any size, a file just
// over the store's limit, and a tree too large for the memory at hand all read as a new file; a
// file of millions of values is refused before its tree is built, and a large file the store
// reads costs little memory beyond its tree.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "TempDir.h"
#include "hdi/core/Preferences.h"
#include "prefs/PrefsText.h"
#include "prefs_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define RW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RW_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using hdi::core::NumberPref;
using hdi::core::Preferences;
using testing_support::readFile;
using testing_support::writeFile;

constexpr std::uint64_t kMiB = 1024 * 1024;
const std::string kReadable = R"({"Prefs":{"radius":24}})";

#ifndef RW_ADDRESS_SANITIZER
// In a child process: takes what the heap holds free, pieces of at least 256 bytes, and never
// gives it back. The tests' tables, made before any test runs, leave tens of megabytes free in
// it, which would otherwise be room beyond any limit on the address space.
void takeFreeHeap() {
    std::size_t piece = std::size_t{1} << 20;
    while (piece >= 256) {
        const std::size_t free = mallinfo2().fordblks;
        if (free < piece || !std::malloc(piece - 64) || mallinfo2().fordblks >= free) piece /= 2;
    }
}

// In a child process: holds the address space to that much more than the process uses.
bool leaveRoom(std::uint64_t room) {
    takeFreeHeap();
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    if (pages == 0) return false;
    const rlim_t most = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + room;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0) return false;
    limit.rlim_cur = std::min(most, limit.rlim_max);
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// In a child process: with that much room, loads the file and answers 0 when the load gave the
// tree of a new file, 1 when it read the file.
int loadWithLittleRoom(const std::string& file, std::uint64_t room) {
    if (!leaveRoom(room)) return 2;
    Preferences prefs;
    if (!Preferences::load(file, prefs)) return 3;
    return prefs.loadedFromFile() ? 1 : 0;
}
#endif

class PrefsLargeFile : public testing::Test {
protected:
    std::string file() const { return (dir_ / "Preferences").string(); }

    // The readable text, then zero bytes up to size: a sparse file that costs no disk. The
    // reader skips what follows the closed top object, so only the size can make it unreadable.
    void writePaddedTo(std::uint64_t size) {
        writeFile(file(), kReadable);
        if (::truncate(file().c_str(), static_cast<off_t>(size)) != 0)
            GTEST_SKIP() << "this file system cannot hold a sparse file of " << size << " bytes";
    }

    // The radius the loaded file gives: 24 from the file, 1 (the default) from a new tree.
    double loadedRadius() {
        Preferences prefs;
        EXPECT_TRUE(Preferences::load(file(), prefs));
        EXPECT_FALSE(prefs.isEmpty());
        NumberPref radius;
        EXPECT_TRUE(prefs.getOrCreateFloatPref("radius", 1.0, radius));
        return radius.floatValue();
    }

    testing_support::TempDir dir_;
};

TEST_F(PrefsLargeFile, AHugeSparseFileReadsAsANewFileAndTheSaveReplacesIt) {
    writePaddedTo(100 * 1024 * kMiB);
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    ASSERT_FALSE(prefs.isEmpty());
    ASSERT_TRUE(prefs.save(file()));
    EXPECT_EQ(std::filesystem::file_size(file()), prefs_support::kNewTreeSavedOnce.size());
    EXPECT_EQ(readFile(file()), prefs_support::kNewTreeSavedOnce);
}

TEST_F(PrefsLargeFile, SixteenMebibytesIsTheLargestFileRead) {
    writePaddedTo(16 * kMiB);
    EXPECT_EQ(loadedRadius(), 24.0);
    writePaddedTo(16 * kMiB + 1);
    EXPECT_EQ(loadedRadius(), 1.0);
}

TEST_F(PrefsLargeFile, ReloadOfAHugeFileAlsoGivesANewTree) {
    writeFile(file(), kReadable);
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    writePaddedTo(64 * 1024 * kMiB);
    ASSERT_TRUE(prefs.reload(file()));
    NumberPref radius;
    ASSERT_TRUE(prefs.getOrCreateFloatPref("radius", 1.0, radius));
    EXPECT_EQ(radius.floatValue(), 1.0);
}

// A file the store reads whose tree needs more memory than the process may have: the load must
// answer, not throw.
TEST_F(PrefsLargeFile, ATreeTooLargeForMemoryReadsAsANewFile) {
#ifdef RW_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory up front and aborts on a failed allocation";
#else
    // The load runs in a process started afresh, not a fork of this one: a fork keeps the heaps
    // of the threads earlier tests ran, where an allocation the limit refuses finds room anyway.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        // Nearly as many members as the store reads: about 18 MB as a tree, from 1.6 MB of text.
        std::ofstream out(file(), std::ios::binary);
        out << "{\"Prefs\":{";
        for (std::size_t i = 10; i < host::kPrefsMaxValues; ++i) out << "\"key" << i << "\":1,";
        out << "\"radius\":24}}";
    }
    EXPECT_EXIT(std::_Exit(loadWithLittleRoom(file(), 128 * kMiB)), testing::ExitedWithCode(1), "")
        << "with room enough the file is read";
    EXPECT_EXIT(std::_Exit(loadWithLittleRoom(file(), 4 * kMiB)), testing::ExitedWithCode(0), "");
#endif
}

// A large file costs its tree and little more: its carriage returns are dropped in place, its
// text is let go once read, and a save makes its text as it writes it rather than hold it whole.
TEST_F(PrefsLargeFile, ALargeFileIsReadAndSavedWithLittleRoomBeyondItsTree) {
#ifdef RW_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory up front and aborts on a failed allocation";
#else
    const std::uint64_t notes = 15 * kMiB;
    writeFile(file(), "{\r\n\"Prefs\":{\"notes\":\"" + std::string(notes, 'n') + "\"}}");
    const auto loadAndSave = [this, notes] {
        // The file's text and the tree's copy of the notes, and 8 MiB besides.
        if (!leaveRoom(2 * notes + 8 * kMiB)) return 4;
        Preferences prefs;
        if (!Preferences::load(file(), prefs) || !prefs.loadedFromFile()) return 1;
        if (!leaveRoom(8 * kMiB)) return 4;
        return prefs.save(file()) ? 0 : 2;
    };
    EXPECT_EXIT(std::_Exit(loadAndSave()), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(readFile(file()) == "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":1,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"notes\":\"" +
                                        std::string(notes, 'n') + "\"\n\t}\n}");
#endif
}

// Eight million numbers in 15 MiB would take some 800 MB as a tree. The reader refuses the file
// at the first value past the count, having built no more than the tree of a file it reads: it
// answers within 32 MiB of room, where building the whole tree first would run out of memory.
TEST_F(PrefsLargeFile, TheReaderStopsBuildingAtTheValuePastTheCount) {
#ifdef RW_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory up front and aborts on a failed allocation";
#else
    std::string text = R"({"Prefs":{"list":[1)";
    text.reserve(15 * kMiB);
    while (text.size() < 15 * kMiB - 8) text += ",1";
    text += "]}}";
    const auto parseWithLittleRoom = [&text] {
        if (!leaveRoom(32 * kMiB)) return 2;
        try {
            std::size_t read = 0;
            const bool refused = host::parsePrefsText(std::move(text), &read) == nullptr;
            return refused && read == host::kPrefsMaxValues + 1 ? 0 : 1;
        } catch (const std::bad_alloc&) {
            return 3;
        }
    };
    EXPECT_EXIT(std::_Exit(parseWithLittleRoom()), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
