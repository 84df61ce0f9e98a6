// The save that writes over the file itself, beside others at the same file: a second such save
// waits for the first or is refused, a pipe or another file put in the file's place receives
// nothing, and a file another program added to still ends as the new text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "TempDir.h"
#include "host/AtomicFile.h"
#include "in_place_support.h"
#include "prefs_support.h"

namespace {

namespace fs = std::filesystem;
using host::AtomicWriteStep;
using in_place_support::ChildSave;
using in_place_support::refuseTheTemporaryFile;
using prefs_support::ProbeGuard;
using testing_support::readFile;
using testing_support::writeFile;

// True once the process has the file open, as /proc shows it.
bool hasOpen(pid_t pid, const fs::path& file) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        if (fs::read_symlink(entry.path(), unreadable) == file) return true;
    }
    return false;
}

// True once the process has ended, which it is still left to be waited for.
bool hasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Waits until the condition holds, bounded only to keep a fault from hanging the tests.
template <typename Condition>
bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Two saves of one file: the first stops before it cuts the file to its shorter text, and the
// second starts while it is stopped. The second waits for the first to finish, so the file ends
// as the second's text whole, never cut to the first's length.
TEST(InPlaceTurns, ASecondSaveWaitsForTheFirst) {
    testing_support::TempDir dir;
    const fs::path file = dir / "plan.json";
    writeFile(file, std::string(3000, 'o'));
    const std::string first(1000, 'a');
    const std::string second(5000, 'b');
    int stopped[2], resume[2];
    ASSERT_EQ(::pipe(stopped), 0);
    ASSERT_EQ(::pipe(resume), 0);

    int firstReason = -1;
    const pid_t firstSaver = in_place_support::startSaveInChild(
        file, first,
        [&] {
            host::setAtomicWriteProbe([&](AtomicWriteStep step) {
                if (step == AtomicWriteStep::Overwritten) {
                    char signal = 's';
                    if (::write(stopped[1], &signal, 1) != 1 || ::read(resume[0], &signal, 1) != 1) std::_Exit(4);
                }
                return refuseTheTemporaryFile(step);
            });
        },
        firstReason);
    ASSERT_GT(firstSaver, 0);
    char signal = 0;
    ASSERT_EQ(::read(stopped[0], &signal, 1), 1);

    int secondReason = -1;
    const pid_t secondSaver = in_place_support::startSaveInChild(
        file, second, [] { host::setAtomicWriteProbe(refuseTheTemporaryFile); }, secondReason);
    ASSERT_GT(secondSaver, 0);
    // Once the second has the file open, only the lock keeps it from writing; one that did not
    // wait has ended by then, and the file shows it.
    EXPECT_TRUE(eventually([&] { return hasOpen(secondSaver, file) || hasEnded(secondSaver); }));
    ASSERT_EQ(::write(resume[1], &signal, 1), 1);

    const ChildSave firstSave = in_place_support::finishSaveInChild(firstSaver, firstReason);
    const ChildSave secondSave = in_place_support::finishSaveInChild(secondSaver, secondReason);
    for (const int end : {stopped[0], stopped[1], resume[0], resume[1]}) ::close(end);
    EXPECT_EQ(firstSave.status, 0) << firstSave.error;
    EXPECT_EQ(secondSave.status, 0) << secondSave.error;
    const std::string now = readFile(file);
    EXPECT_TRUE(now == second) << now.size() << " bytes, beginning " << now.substr(0, 8);
}

// A lock another process does not let go of refuses the save after a few seconds, rather than
// waiting for ever, and the file keeps its text and its times.
TEST(InPlaceTurns, ALockNeverLetGoRefusesTheSave) {
    testing_support::TempDir dir;
    const fs::path file = dir / "plan.json";
    writeFile(file, "old");
    ASSERT_TRUE(in_place_support::agedFile(file));
    const long long modified = in_place_support::modifiedAt(file);
    const int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    ProbeGuard inPlace(refuseTheTemporaryFile);
    std::string error;
    EXPECT_FALSE(host::writeFileAtomically(file, "new text", error));
    ::close(holder);
    EXPECT_EQ(error, "another program holds a lock on the file");
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(in_place_support::modifiedAt(file), modified);
}

// Something put in the file's place between the look and the open: a pipe with a reader, which
// would take the text, or another file. Either is refused before a byte is written.
TEST(InPlaceTurns, WritesOnlyTheFileThatWasLookedAt) {
    testing_support::TempDir dir;
    const fs::path file = dir / "plan.json";
    const fs::path other = dir / "other.json";
    int reader = -1;
    struct Case {
        const char* name;
        std::function<void()> replace;
        const char* error;
    };
    const Case cases[] = {
        {"pipe",
         [&] {
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
             reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             ASSERT_GE(reader, 0);
         },
         "not a regular file"},
        {"another file",
         [&] {
             writeFile(other, "another file's text");
             fs::rename(other, file);
         },
         "the file was replaced while it was saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        writeFile(file, "old");
        ProbeGuard replacing([&c](AtomicWriteStep step) {
            if (step == AtomicWriteStep::Created) c.replace();
            return refuseTheTemporaryFile(step);
        });
        std::string error;
        EXPECT_FALSE(host::writeFileAtomically(file, "the new text", error));
        EXPECT_EQ(error, c.error);
        if (reader >= 0) {
            char received[64];
            EXPECT_LE(::read(reader, received, sizeof received), 0) << "the pipe received the text";
            ::close(std::exchange(reader, -1));
        } else {
            EXPECT_EQ(readFile(file), "another file's text");
        }
    }
}

// Another program adds to the file after the save has looked at its length: the save still ends
// with the file cut to the new text, shorter or longer than the old one.
TEST(InPlaceTurns, AFileGrownAfterTheLookEndsAsTheNewText) {
    testing_support::TempDir dir;
    const fs::path file = dir / "plan.json";
    for (const std::string& text : {std::string("{}"), "{\"plan\": \"" + std::string(6000, 'n') + "\"}"}) {
        writeFile(file, "{\"old\": \"" + std::string(3000, 'o') + "\"}");
        ProbeGuard appending([&file](AtomicWriteStep step) {
            if (step == AtomicWriteStep::Overwritten) {
                const int other = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                const std::string tail(8000, 't');
                if (other < 0 || ::write(other, tail.data(), tail.size()) != static_cast<ssize_t>(tail.size()))
                    return EIO;
                ::close(other);
            }
            return refuseTheTemporaryFile(step);
        });
        std::string error;
        EXPECT_TRUE(host::writeFileAtomically(file, text, error)) << error;
        EXPECT_TRUE(readFile(file) == text) << readFile(file).size() << " bytes";
    }
}

}  // namespace
