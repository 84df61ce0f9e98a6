// Helpers of the tests of the save that writes over the file itself: a probe that sends every save
// there, a save run in a process of its own, and a mount namespace of that process's own.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/AtomicFile.h"

namespace in_place_support {

// The folder takes no new file, so every save writes in place.
inline int refuseTheTemporaryFile(host::AtomicWriteStep step) {
    return step == host::AtomicWriteStep::Created ? EACCES : 0;
}

// What a save run in a forked process came to: its exit status (0 saved, 1 refused) or 128 and
// the signal that ended it, with the reason of a refusal.
struct ChildSave {
    int status = -1;
    std::string error;
};

// Forks a process that runs prepare and then the save of text over file, so that what prepare
// sets (a file-size limit, a probe that kills, a mount) ends with it; -1 when it cannot. The end
// of the pipe that carries the reason of a refusal goes to reasonPipe.
inline pid_t startSaveInChild(const std::filesystem::path& file, const std::string& text,
                              const std::function<void()>& prepare, int& reasonPipe) {
    int reason[2];
    if (::pipe(reason) != 0) return -1;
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
    reasonPipe = reason[0];
    return pid;
}

// Waits for the save started in pid to end.
inline ChildSave finishSaveInChild(pid_t pid, int reasonPipe) {
    ChildSave outcome;
    char piece[256];
    for (ssize_t got; (got = ::read(reasonPipe, piece, sizeof piece)) > 0;) outcome.error.append(piece, got);
    ::close(reasonPipe);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

inline ChildSave saveInChild(const std::filesystem::path& file, const std::string& text,
                             const std::function<void()>& prepare) {
    int reasonPipe = -1;
    const pid_t pid = startSaveInChild(file, text, prepare, reasonPipe);
    if (pid < 0) return {};
    return finishSaveInChild(pid, reasonPipe);
}

// Moves the calling process into a mount namespace of its own (and a user namespace, for a user
// without the privilege), where it may mount without touching the machine's mounts. False where
// the system allows no such namespace.
inline bool enterOwnMountNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (uid != 0) {
        // This user stays the owner of its files inside the namespace.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uid << ' ' << uid << " 1";
        std::ofstream("/proc/self/gid_map") << gid << ' ' << gid << " 1";
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The file's modification time, in nanoseconds.
inline long long modifiedAt(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

// Sets the file's times to a moment long past, so that any change to them shows.
inline bool agedFile(const std::filesystem::path& file) {
    const timespec longAgo[2] = {{978307200, 0}, {978307200, 0}};
    return ::utimensat(AT_FDCWD, file.c_str(), longAgo, 0) == 0;
}

}  // namespace in_place_support
