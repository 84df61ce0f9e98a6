// The save that writes over the file itself, where its folder takes no new file: a text that
// cannot fit is refused before a byte changes, and a kill between two of its system calls leaves
// the old text or the new one whole.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TempDir.h"
#include "host/AtomicFile.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "prefs/PrefsText.h"
#include "prefs_support.h"

namespace {

namespace fs = std::filesystem;
using host::AtomicWriteStep;
using prefs_support::folderListing;
using prefs_support::ProbeGuard;
using testing_support::readFile;
using testing_support::writeFile;

// The folder takes no new file, so every save below writes in place.
int refuseTheTemporaryFile(AtomicWriteStep step) { return step == AtomicWriteStep::Created ? EACCES : 0; }

// What a save run in a forked process came to: its exit status (0 saved, 1 refused) or 128 and
// the signal that ended it, with the reason of a refusal.
struct ChildSave {
    int status = -1;
    std::string error;
};

// Runs prepare and then the save of text over file in a new process, so that what prepare sets
// (a file-size limit, a probe that kills) ends with it.
ChildSave saveInChild(const fs::path& file, const std::string& text, const std::function<void()>& prepare) {
    int reason[2];
    if (::pipe(reason) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(reason[0]);
        prepare();
        std::string error;
        const bool saved = host::writeFileAtomically(file, text, error);
        const bool told = ::write(reason[1], error.data(), error.size()) == static_cast<ssize_t>(error.size());
        std::_Exit(told ? (saved ? 0 : 1) : 2);
    }
    ::close(reason[1]);
    ChildSave outcome;
    char piece[256];
    for (ssize_t got; (got = ::read(reason[0], piece, sizeof piece)) > 0;) outcome.error.append(piece, got);
    ::close(reason[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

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

// Only a reservation refused for room stops the save; a system that cannot reserve at all (a file
// system without the call, a sandbox that filters it) saves as it would without one. The file is
// one its owner may write but not read, which a reservation that reads the file would fail.
TEST_P(InPlaceReservation, OnlyARefusalForRoomStopsTheSave) {
    const ReservationCase& c = GetParam();
    const fs::path file = dir / "plan.json";
    const std::string old(5000, 'o');
    writeFile(file, old);
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
    std::string error;
    bool saved = false;
    {
        ProbeGuard answering([&c](AtomicWriteStep step) {
            if (step == AtomicWriteStep::Reserved) return c.answer;
            return refuseTheTemporaryFile(step);
        });
        saved = host::writeFileAtomically(file, "the new plan", error);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(saved, error.empty());
    EXPECT_EQ(readFile(file), saved ? "the new plan" : old);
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
    EXPECT_TRUE(host::writeFileAtomically(file, "new", error)) << error;
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readFile(file), "new");
}

class InPlaceKilled : public testing::TestWithParam<AtomicWriteStep> {
protected:
    testing_support::TempDir dir;
};

// Killed after any of its steps, the rewrite leaves the old text or the new one whole: a shorter
// text is followed by spaces, and nothing else, until the file is cut to its length.
TEST_P(InPlaceKilled, LeavesTheOldTextOrTheNewOneWhole) {
    const AtomicWriteStep killedAt = GetParam();
    const fs::path file = dir / "plan.svg";
    const std::string old = "<svg>" + std::string(3000, 'o') + "</svg>";
    for (const std::string& text : {std::string("<svg/>"), "<svg>" + std::string(5000, 'n') + "</svg>"}) {
        writeFile(file, old);
        const ChildSave save = saveInChild(file, text, [killedAt] {
            host::setAtomicWriteProbe([killedAt](AtomicWriteStep step) {
                if (step == killedAt) ::raise(SIGKILL);
                return refuseTheTemporaryFile(step);
            });
        });
        ASSERT_EQ(save.status, 128 + SIGKILL);
        const std::string now = readFile(file);
        const bool reached = killedAt != AtomicWriteStep::Reserved;
        if (!reached) {
            EXPECT_EQ(now, old);
            continue;
        }
        ASSERT_TRUE(now.starts_with(text)) << "the file begins " << now.substr(0, 16);
        const std::string rest = now.substr(text.size());
        EXPECT_EQ(rest.find_first_not_of(' '), std::string::npos) << "after the text: " << rest.substr(0, 16);
        if (killedAt != AtomicWriteStep::Overwritten) {
            EXPECT_EQ(rest, "");
        }
        EXPECT_EQ(folderListing(dir.path()), "plan.svg ");
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, InPlaceKilled,
                         testing::Values(AtomicWriteStep::Reserved, AtomicWriteStep::Overwritten,
                                         AtomicWriteStep::Flushed, AtomicWriteStep::Closed),
                         [](const auto& info) {
                             switch (info.param) {
                                 case AtomicWriteStep::Reserved: return "reserved";
                                 case AtomicWriteStep::Overwritten: return "overwritten";
                                 case AtomicWriteStep::Flushed: return "flushed";
                                 default: return "closed";
                             }
                         });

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
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) std::_Exit(kNoMount);
        if (uid != 0) {
            // This user stays the owner of its files inside the namespace.
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << uid << ' ' << uid << " 1";
            std::ofstream("/proc/self/gid_map") << gid << ' ' << gid << " 1";
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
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
