// What interrupted saves leave behind: the temporary file of a save whose process died goes with
// the next save of the same file; a live save's file and anything not clearly such a leftover
// stay.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Patience.h"
#include "TempDir.h"
#include "hdi/core/Preferences.h"
#include "host/AtomicFile.h"
#include "prefs_support.h"

namespace {

namespace fs = std::filesystem;
using hdi::core::Preferences;
using host::AtomicWriteStep;
using prefs_support::folderListing;
using testing_support::writeFile;

// A forked process, killed and reaped at the latest when the test ends.
class Child {
public:
    // Runs body in a new process, which then exits with 0.
    template <typename Body>
    explicit Child(Body body) : pid_(::fork()) {
        if (pid_ == 0) {
            body();
            std::_Exit(0);
        }
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // Kills the process (when still running) and waits for it; its exit status or signal.
    int end(int signal = 0) {
        if (signal != 0) ::kill(pid_, signal);
        int status = 0;
        ::waitpid(std::exchange(pid_, -1), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_;
};

class PrefsSaveLeftovers : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Preferences::load(file(), prefs_));
        ASSERT_EQ(::pipe(held_), 0);
    }
    void TearDown() override {
        ::close(held_[0]);
        ::close(held_[1]);
    }

    // In a child: saves, and stops at the step, telling the test so, until it is killed.
    void saveHeldAt(AtomicWriteStep held) {
        host::setAtomicWriteProbe([this, held](AtomicWriteStep step) {
            if (step == held) {
                if (::write(held_[1], "h", 1) != 1) std::_Exit(2);
                for (;;) ::pause();
            }
            return 0;
        });
        prefs_.save(file());
    }
    // Waits until a child's save has stopped at its step; false when none says so, as when one
    // died on the way (the others keep the pipe open, so a plain read would wait for ever).
    bool heldThere() {
        pollfd told{held_[0], POLLIN, 0};
        const int waitMs = static_cast<int>(std::chrono::milliseconds(testing_support::patience).count());
        char held = 0;
        return ::poll(&told, 1, waitMs) == 1 && ::read(held_[0], &held, 1) == 1;
    }

    std::string file() const { return (dir_ / "Preferences").string(); }
    std::string temporaryOf(pid_t pid, const std::string& serial) const {
        return ".Preferences.save-" + std::to_string(pid) + "-" + serial;
    }

    testing_support::TempDir dir_;
    Preferences prefs_;
    int held_[2] = {-1, -1};
};

// Four saves, each held at one of the steps while the others run, are killed together.
TEST_F(PrefsSaveLeftovers, SavesKilledAtAnyStepLeaveNothingOnceTheNextSaveHasRun) {
    ASSERT_TRUE(prefs_.save(file()));
    std::vector<std::unique_ptr<Child>> saves;
    for (AtomicWriteStep step :
         {AtomicWriteStep::Created, AtomicWriteStep::Written, AtomicWriteStep::Flushed, AtomicWriteStep::Closed}) {
        saves.push_back(std::make_unique<Child>([&] { saveHeldAt(step); }));
        ASSERT_TRUE(heldThere());
    }
    for (auto& save : saves) EXPECT_EQ(save->end(SIGKILL), 128 + SIGKILL);
    const std::string afterKills = folderListing(dir_.path());
    EXPECT_EQ(std::count(afterKills.begin(), afterKills.end(), ' '), 5) << afterKills;

    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(folderListing(dir_.path()), "Preferences ");
    EXPECT_NE(testing_support::readFile(file()).find("\"SaveCount\":2,"), std::string::npos);
}

TEST_F(PrefsSaveLeftovers, ALiveSavesTemporaryFileStaysUntilItsProcessHasDied) {
    Child saving([&] { saveHeldAt(AtomicWriteStep::Written); });
    ASSERT_TRUE(heldThere());
    const std::string live = folderListing(dir_.path());
    ASSERT_TRUE(live.starts_with(".Preferences.save-" + std::to_string(saving.pid()) + "-")) << live;
    ASSERT_EQ(std::count(live.begin(), live.end(), ' '), 1) << live;

    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(folderListing(dir_.path()), live + "Preferences ");

    saving.end(SIGKILL);
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(folderListing(dir_.path()), "Preferences ");
}

TEST_F(PrefsSaveLeftovers, OnlyThisFilesTemporaryFilesOfDeadProcessesGo) {
    ASSERT_TRUE(prefs_.save(file()));
    Child gone([] {});
    const pid_t dead = gone.pid();
    ASSERT_EQ(gone.end(), 0);
    const std::string deadText = std::to_string(dead);
    const std::string self = temporaryOf(::getpid(), "99");  // perhaps a save of this process
    const std::string init = temporaryOf(1, "0");            // a process that runs, perhaps another user's
    const std::string parent = temporaryOf(::getppid(), "3");
    for (const std::string& name :
         {temporaryOf(dead, "0"), temporaryOf(dead, "17"), self, init, parent, ".Other.save-" + deadText + "-0",
          ".Preferences.save-" + deadText, ".Preferences.save-" + deadText + "-0x",
          ".Preferences.save--" + deadText + "-0", "Preferences.save-" + deadText + "-0"})
        writeFile(dir_ / name, "{");
    fs::create_directory(dir_ / temporaryOf(dead, "1"));
    fs::create_symlink("Elsewhere", dir_ / temporaryOf(dead, "2"));
    std::string othersLeftover;
    if (::geteuid() == 0) {
        othersLeftover = temporaryOf(dead, "3");
        writeFile(dir_ / othersLeftover, "{");
        ASSERT_EQ(::chown((dir_ / othersLeftover).c_str(), prefs_support::kOtherUser, prefs_support::kOtherUser), 0);
    }

    std::string expected = folderListing(dir_.path());
    for (const std::string& removed : {temporaryOf(dead, "0"), temporaryOf(dead, "17")})
        expected.erase(expected.find(removed + " "), removed.size() + 1);
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(folderListing(dir_.path()), expected);
}

}  // namespace
