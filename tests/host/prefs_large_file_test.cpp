// Preference files far larger than any the store writes: a sparse file of any size, a file just
// over the store's limit, and a tree too large for the memory at hand all read as a new file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "hdi/core/Preferences.h"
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
// In a child process: holds the address space to 128 MiB more than the process uses, loads the
// file and answers 0 when the load gave the tree of a new file.
int loadWithLittleRoom(const std::string& file) {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    if (pages == 0) return 2;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + 128 * kMiB;
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
    Preferences prefs;
    if (!Preferences::load(file, prefs)) return 1;
    NumberPref count;
    return prefs.getOrCreateIntPref("SaveCount", 5, count) && count.intValue() == 0 ? 0 : 1;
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

// A file within the size limit whose tree needs far more memory than the process may have: the
// load must answer, not throw.
TEST_F(PrefsLargeFile, ATreeTooLargeForMemoryReadsAsANewFile) {
#ifdef RW_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory up front and aborts on a failed allocation";
#else
    {
        // About five million elements: some 400 MB as a tree.
        std::ofstream out(file(), std::ios::binary);
        out << "{\"Prefs\":{\"list\":[";
        const std::string ones(1 << 20, '1');
        std::string chunk;
        for (char c : ones) (chunk += c) += ',';
        for (int i = 0; i < 5; ++i) out << chunk;
        out << "1]}}";
    }
    ASSERT_LT(std::filesystem::file_size(file()), 16 * kMiB);
    EXPECT_EXIT(std::_Exit(loadWithLittleRoom(file())), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
