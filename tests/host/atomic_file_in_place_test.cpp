// The save that writes over the file itself, where its folder takes no new file: a text that
// cannot fit is refused and leaves the file as it was, and a kill between two of its system calls
// leaves the old text or the new one whole.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "host/AtomicFile.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "in_place_support.h"
#include "prefs/PrefsText.h"
#include "prefs_support.h"

namespace {

namespace fs = std::filesystem;
using host::AtomicWriteStep;
using in_place_support::agedFile;
using in_place_support::ChildSave;
using in_place_support::modifiedAt;
using in_place_support::refuseTheTemporaryFile;
using in_place_support::saveInChild;
using prefs_support::folderListing;
using prefs_support::ProbeGuard;
using testing_support::readFile;
using testing_support::writeFile;

struct LimitCase {
    const char* name;
    std::size_t oldSize;
    rlim_t limit;
    std::size_t newSize;
    bool saved;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class InPlaceUnderAFileSizeLimit : public testing::TestWithParam<LimitCase> {
protected:
    testing_support::TempDir dir;
};

// A text the limit has no room for leaves the file byte for byte, at its old length, and says
// why, rather than being cut where the limit stops the write. The limit counts every byte the
// save writes: a shorter text is written with spaces up to the old length, so an old file already
// past the limit cannot be written over either.
TEST_P(InPlaceUnderAFileSizeLimit, ATextWithoutRoomLeavesTheOldFileWhole) {
    const LimitCase& c = GetParam();
    const fs::path file = dir / "Preferences";
    const std::string old(c.oldSize, 'o');
    const std::string text(c.newSize, 'n');
    writeFile(file, old);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    const ChildSave save = saveInChild(file, text, [&c] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = c.limit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
        host::setAtomicWriteProbe(refuseTheTemporaryFile);
    });
    ASSERT_EQ(save.status, c.saved ? 0 : 1) << save.error;
    EXPECT_EQ(save.error, c.saved ? "" : "File too large");
    const std::string now = readFile(file);
    EXPECT_EQ(now.size(), c.saved ? c.newSize : c.oldSize);
    EXPECT_TRUE(now == (c.saved ? text : old)) << "the file begins " << now.substr(0, 16);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(folderListing(dir.path()), "Preferences ");
}

// A preference file of one block whose save adds a byte; a text some blocks past the limit; a
// text past the limit over a larger old file, which a write cut at the limit would leave with the
// old file's tail; a shorter text over a file already past the limit; and texts that fit, shorter
// and longer than the old file.
INSTANTIATE_TEST_SUITE_P(Sizes, InPlaceUnderAFileSizeLimit,
                         testing::Values(LimitCase{"one_byte_more", 4096, 4096, 4097, false},
                                         LimitCase{"blocks_more", 4096, 10000, 16384, false},
                                         LimitCase{"over_a_larger_old_file", 519489, 100000, 260000, false},
                                         LimitCase{"shorter_over_an_old_file_past_the_limit", 8192, 4096, 100, false},
                                         LimitCase{"shorter", 4096, 4096, 100, true},
                                         LimitCase{"longer_within_the_limit", 4096, 10000, 8192, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReservationCase {
    const char* name;
    int answer;
    const char* error;  // empty: saved
};

void PrintTo(const ReservationCase& c, std::ostream* os) { *os << c.name; }

class InPlaceReservation : public testing::TestWithParam<ReservationCase> {
protected:
    testing_support::TempDir dir;
};

// Only a reservation refused for room stops a longer text's save; a system that cannot reserve at
// all (a file system without the call, a sandbox that filters it) saves, the file grown with
// spaces first instead. The file is one its owner may write but not read, which a reservation or
// a growth that reads the file would fail.
TEST_P(InPlaceReservation, OnlyARefusalForRoomStopsTheSave) {
    const ReservationCase& c = GetParam();
    const fs::path file = dir / "plan.json";
    const std::string old(5000, 'o');
    const std::string text = "the new plan" + std::string(5000, ' ');
    writeFile(file, old);
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
    std::string error;
    bool saved = false;
    {
        ProbeGuard answering([&c](AtomicWriteStep step) {
            if (step == AtomicWriteStep::Reserved) return c.answer;
            return refuseTheTemporaryFile(step);
        });
        saved = host::writeFileAtomically(file, text, error);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(saved, error.empty());
    EXPECT_TRUE(readFile(file) == (saved ? text : old)) << "the file begins " << readFile(file).substr(0, 16);
}

INSTANTIATE_TEST_SUITE_P(Answers, InPlaceReservation,
                         testing::Values(ReservationCase{"reserved", 0, ""},
                                         ReservationCase{"not_supported", EOPNOTSUPP, ""},
                                         ReservationCase{"no_such_call", ENOSYS, ""},
                                         ReservationCase{"filtered", EPERM, ""},
                                         ReservationCase{"not_for_this_file", EINVAL, ""},
                                         ReservationCase{"disk_full", ENOSPC, "No space left on device"},
                                         ReservationCase{"quota", EDQUOT, "Disk quota exceeded"},
                                         ReservationCase{"too_large", EFBIG, "File too large"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InPlaceReservationInterrupted, IsAskedAgain) {
    testing_support::TempDir dir;
    const fs::path file = dir / "plan.json";
    writeFile(file, "old");
    int asked = 0;
    ProbeGuard interrupted([&asked](AtomicWriteStep step) {
        if (step == AtomicWriteStep::Reserved) return ++asked == 1 ? EINTR : 0;
        return refuseTheTemporaryFile(step);
    });
    std::string error;
    EXPECT_TRUE(host::writeFileAtomically(file, "newer", error)) << error;
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readFile(file), "newer");
}

class InPlaceKilled : public testing::TestWithParam<AtomicWriteStep> {
protected:
    testing_support::TempDir dir;
};

// Killed after any of its steps, the rewrite leaves the old text or the new one whole, each at
// first followed by spaces and nothing else: the old one while the file grows with spaces where
// nothing could be reserved, the new one until the file is cut to its length. A shorter text asks
// for no room, so it passes the steps of a longer one's room and saves.
TEST_P(InPlaceKilled, LeavesTheOldTextOrTheNewOneWhole) {
    const AtomicWriteStep killedAt = GetParam();
    const bool beforeTheText = killedAt == AtomicWriteStep::Reserved || killedAt == AtomicWriteStep::Grown;
    const fs::path file = dir / "plan.svg";
    const std::string old = "<svg>" + std::string(3000, 'o') + "</svg>";
    for (const std::string& text : {std::string("<svg/>"), "<svg>" + std::string(5000, 'n') + "</svg>"}) {
        writeFile(file, old);
        const ChildSave save = saveInChild(file, text, [killedAt] {
            host::setAtomicWriteProbe([killedAt](AtomicWriteStep step) {
                if (step == killedAt) ::raise(SIGKILL);
                // The file grows only where nothing could be reserved.
                if (step == AtomicWriteStep::Reserved) return EOPNOTSUPP;
                return refuseTheTemporaryFile(step);
            });
        });
        const std::string now = readFile(file);
        if (beforeTheText && text.size() < old.size()) {
            EXPECT_EQ(save.status, 0) << save.error;
            EXPECT_EQ(now, text);
            continue;
        }
        ASSERT_EQ(save.status, 128 + SIGKILL);
        const std::string& whole = beforeTheText ? old : text;
        ASSERT_TRUE(now.starts_with(whole)) << "the file begins " << now.substr(0, 16);
        const std::string rest = now.substr(whole.size());
        EXPECT_EQ(rest.find_first_not_of(' '), std::string::npos) << "after the text: " << rest.substr(0, 16);
        if (killedAt == AtomicWriteStep::Reserved || killedAt == AtomicWriteStep::Flushed ||
            killedAt == AtomicWriteStep::Closed) {
            EXPECT_EQ(rest, "");
        }
        EXPECT_EQ(folderListing(dir.path()), "plan.svg ");
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, InPlaceKilled,
                         testing::Values(AtomicWriteStep::Reserved, AtomicWriteStep::Grown,
                                         AtomicWriteStep::Overwritten, AtomicWriteStep::Flushed,
                                         AtomicWriteStep::Closed),
                         [](const auto& info) { return prefs_support::stepName(info.param); });

struct RefusalCase {
    const char* name;
    AtomicWriteStep refusedAt;
    int answer;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class InPlaceRefused : public testing::TestWithParam<RefusalCase> {
protected:
    testing_support::TempDir dir;
};

// A disk without room for what the longer text adds refuses the save, whether a reservation says
// so or, where nothing can be reserved (ext2, a sandbox that filters the call), the growth with
// spaces runs out: the file keeps its old text at its old length, and its times. A shorter text
// needs no new block and asks for none.
TEST_P(InPlaceRefused, LeavesTheFileAsItWas) {
    const RefusalCase& c = GetParam();
    const fs::path file = dir / "plan.json";
    const std::string old(4000, 'o');
    writeFile(file, old);
    ASSERT_TRUE(agedFile(file));
    const long long modified = modifiedAt(file);
    ProbeGuard full([&c](AtomicWriteStep step) {
        if (step == c.refusedAt) return c.answer;
        if (step == AtomicWriteStep::Reserved) return EOPNOTSUPP;
        return refuseTheTemporaryFile(step);
    });
    std::string error;
    EXPECT_FALSE(host::writeFileAtomically(file, std::string(9000, 'n'), error));
    EXPECT_EQ(error, std::string(std::strerror(c.answer)));
    EXPECT_TRUE(readFile(file) == old) << "the file is " << readFile(file).size() << " bytes";
    EXPECT_EQ(modifiedAt(file), modified);

    EXPECT_TRUE(host::writeFileAtomically(file, "short", error)) << error;
    EXPECT_EQ(readFile(file), "short");
}

INSTANTIATE_TEST_SUITE_P(Refusals, InPlaceRefused,
                         testing::Values(RefusalCase{"reservation_without_room", AtomicWriteStep::Reserved, ENOSPC},
                                         RefusalCase{"reservation_over_quota", AtomicWriteStep::Reserved, EDQUOT},
                                         RefusalCase{"growth_without_room", AtomicWriteStep::Grown, ENOSPC},
                                         RefusalCase{"growth_over_quota", AtomicWriteStep::Grown, EDQUOT}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FullDiskCase {
    const char* name;
    std::size_t holesAfter;  // bytes of holes after the old text
    std::size_t newSize;
    bool reservable;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class InPlaceOnAFullDisk : public testing::TestWithParam<FullDiskCase> {
protected:
    testing_support::TempDir dir;
};

// A real disk, filled: a small file system of the test's own, where the system allows one to be
// mounted, holding a file that the new text would need more room for than is left. Refused for
// room by the reservation where the file system makes one, and by the growth where nothing can
// be reserved; either way the old text stays whole. A file with holes lacks blocks inside its
// length, which a shorter text's spaces would run out in.
TEST_P(InPlaceOnAFullDisk, TheOldTextStaysWhole) {
    const FullDiskCase& c = GetParam();
    const fs::path folder = dir / "small";
    fs::create_directory(folder);
    const fs::path file = folder / "Preferences";
    const std::string text = "{\"new\": \"" + std::string(c.newSize, 'n') + "\"}";
    constexpr int kNoMount = 77;
    const ChildSave save = saveInChild(file, text, [&] {
        if (!in_place_support::enterOwnMountNamespace() ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            std::_Exit(kNoMount);
        writeFile(file, "{\"old\": \"" + std::string(40000, 'o') + "\"}");
        if (c.holesAfter > 0) fs::resize_file(file, fs::file_size(file) + c.holesAfter);
        const std::string old = readFile(file);
        host::setAtomicWriteProbe([&c](AtomicWriteStep step) {
            if (step == AtomicWriteStep::Reserved && !c.reservable) return EOPNOTSUPP;
            return refuseTheTemporaryFile(step);
        });
        std::string error;
        const bool saved = host::writeFileAtomically(file, text, error);
        // The mount ends with this process, so the file is judged here.
        std::_Exit(saved ? 3 : error != "No space left on device" ? 4 : readFile(file) != old ? 5 : 6);
    });
    if (save.status == kNoMount) GTEST_SKIP() << "this system mounts no file system for a test";
    EXPECT_EQ(save.status, 6) << "3 saved, 4 another reason, 5 the old text damaged";
}

INSTANTIATE_TEST_SUITE_P(Disks, InPlaceOnAFullDisk,
                         testing::Values(FullDiskCase{"reserved", 0, 200000, true},
                                         FullDiskCase{"grown", 0, 200000, false},
                                         FullDiskCase{"holes_under_a_shorter_text", 200000, 10000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the file holds after the text is written and before it is cut, the longer old text's
// place filled with spaces.
std::string fileBeforeTheCut(const fs::path& file, const std::string& old, const std::string& text) {
    writeFile(file, old);
    std::string seen;
    ProbeGuard looking([&](AtomicWriteStep step) {
        if (step == AtomicWriteStep::Overwritten) seen = readFile(file);
        return refuseTheTemporaryFile(step);
    });
    std::string error;
    EXPECT_TRUE(host::writeFileAtomically(file, text, error)) << error;
    EXPECT_EQ(readFile(file), text);
    return seen;
}

// The readers take the file at that moment for the new text: a preference file's and a
// document's alike skip the white space after it.
TEST(InPlaceBeforeTheCut, TheFileReadsAsTheNewText) {
    testing_support::TempDir dir;
    const std::string oldPrefs = prefs_support::kFileSavedFiveTimes;
    const std::string newPrefs = prefs_support::kNewTreeSavedOnce;
    ASSERT_LT(newPrefs.size(), oldPrefs.size());
    const std::string seenPrefs = fileBeforeTheCut(dir / "Preferences", oldPrefs, newPrefs);
    EXPECT_EQ(seenPrefs.size(), oldPrefs.size());
    EXPECT_EQ(prefs_support::describeRead(host::parsePrefsText(seenPrefs)),
              prefs_support::describeRead(host::parsePrefsText(newPrefs)));

    const auto documentText = [](const std::string& name) {
        std::string error;
        const auto doc = host::readDocumentText(
            R"({"format": "railwright-document", "version": 1, "name": ")" + name +
                R"(", "layers": [{"title": "Layer 1", "locked": false, "hidden": false, "art": []}], "dictionary": {}})",
            error);
        std::string text;
        EXPECT_TRUE(doc && host::writeDocumentText(*doc, text, error)) << error;
        return text;
    };
    const std::string oldDocument = documentText(std::string(2000, 'o'));
    const std::string newDocument = documentText("Plan");
    const std::string seenDocument = fileBeforeTheCut(dir / "plan.json", oldDocument, newDocument);
    EXPECT_EQ(seenDocument.size(), oldDocument.size());
    std::string error;
    const auto read = host::readDocumentText(seenDocument, error);
    ASSERT_TRUE(read) << error;
    std::string again;
    ASSERT_TRUE(host::writeDocumentText(*read, again, error)) << error;
    EXPECT_EQ(again, newDocument);
}

// A file on a file system mounted read-only is refused as such, not as a file that forbids
// writing itself. The mount is made in a namespace of the child's own, where the system allows
// one; elsewhere there is nothing to try it on.
TEST(InPlaceReadOnlyFileSystem, IsNamedAsSuch) {
    testing_support::TempDir dir;
    const fs::path folder = dir / "mounted";
    fs::create_directory(folder);
    writeFile(folder / "plan.json", "old");
    constexpr int kNoMount = 77;
    const ChildSave save = saveInChild(folder / "plan.json", "new", [&folder] {
        if (!in_place_support::enterOwnMountNamespace() ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            std::_Exit(kNoMount);
    });
    if (save.status == kNoMount) GTEST_SKIP() << "this system makes no mount for a test";
    EXPECT_EQ(save.status, 1);
    EXPECT_EQ(save.error, "Read-only file system");
    EXPECT_EQ(readFile(folder / "plan.json"), "old");
}

}  // namespace
