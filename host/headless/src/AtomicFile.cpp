#include "host/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

// An open file, closed however the work on it ends.
class Descriptor {
public:
    explicit Descriptor(int open) : fd_(open) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // False when the close reports an error, which for a written file may be a write that failed.
    bool close() {
        if (fd_ < 0) return true;
        return ::close(std::exchange(fd_, -1)) == 0;
    }

private:
    int fd_;
};

AtomicWriteProbe& probe() {
    static AtomicWriteProbe installed;
    return installed;
}

// The error a step fails with: the probe's, or 0 when it lets the step pass.
int probedError(AtomicWriteStep step) {
    const AtomicWriteProbe& check = probe();
    return check ? check(step) : 0;
}

fs::path folderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The whole content of the file open at fd, read straight into the text that is returned.
std::optional<std::string> readRegularFile(int fd, std::size_t maxSize) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > maxSize)
        return std::nullopt;
    // The size is only a first guess: the file may change while it is read, and some files tell
    // none. Room for one byte more shows a file that has grown.
    std::string content(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == content.size()) {
            if (length > maxSize) return std::nullopt;
            content.resize(std::min(std::max<std::size_t>(2 * length, 4096), maxSize + 1));
        }
        const ssize_t got = ::read(fd, content.data() + length, content.size() - length);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        length += static_cast<std::size_t>(got);
    }
    content.resize(length);
    return content;
}

// Linux follows no more links than this in one path.
constexpr int kMaxLinkHops = 40;

// The file a save must write: a symbolic link's target, followed through further links, so that
// the links survive the save. A dangling link names the file to create. Nullopt for a loop.
std::optional<fs::path> followLinks(fs::path path) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        std::error_code error;
        if (fs::symlink_status(path, error).type() != fs::file_type::symlink) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// Why a save may not give the file at path new content: 0 when it may, else the error number of
// the refusal (EACCES when the file itself forbids it, EROFS on a file system mounted read-only).
// Decided by the file, so that a process with privileges beyond its own user's (root) respects it
// too: its bits must let its owner write it, and the system must let this process write it.
int rewriteRefusal(const fs::path& path, const struct stat& info) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return (info.st_mode & S_IWUSR) != 0 ? 0 : EACCES;
}

// The process's file mode creation mask, which a new file's bits obey as a plain create's would.
// Read from the kernel where it tells it, since setting the mask to learn it would change it for
// a moment for every thread.
mode_t processMask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Asks the file system for the blocks from offset from to length that the file lacks, its size
// kept: 0, or the error number of the refusal. The probe's answer stands in for the system's
// where it has one.
int reserve(int fd, std::size_t from, std::size_t length) {
    for (;;) {
        int answer =
            ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from), static_cast<off_t>(length - from)) == 0
                ? 0
                : errno;
        if (const int probed = probedError(AtomicWriteStep::Reserved)) answer = probed;
        if (answer != EINTR) return answer;
    }
}

// Writes the pieces with one call where the system takes them whole; false, errno set, on a fault.
// The pieces are used up as they are written.
bool writeAll(int fd, std::span<iovec> pieces) {
    while (!pieces.empty()) {
        const int count = static_cast<int>(std::min<std::size_t>(pieces.size(), IOV_MAX));
        ssize_t written = ::writev(fd, pieces.data(), count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (; !pieces.empty() && static_cast<std::size_t>(written) >= pieces.front().iov_len;
             pieces = pieces.subspan(1))
            written -= static_cast<ssize_t>(pieces.front().iov_len);
        if (!pieces.empty()) {
            pieces.front().iov_base = static_cast<char*>(pieces.front().iov_base) + written;
            pieces.front().iov_len -= static_cast<std::size_t>(written);
        }
    }
    return true;
}

bool writeAll(int fd, std::string_view text) {
    iovec whole{const_cast<char*>(text.data()), text.size()};
    return writeAll(fd, std::span<iovec>(&whole, 1));
}

// Spaces, count of them, as pieces that all point into one block of at most 1 MiB, so that a
// large count costs no memory of its own.
void appendSpaces(std::size_t count, std::string& block, std::vector<iovec>& pieces) {
    block.assign(std::min<std::size_t>(count, std::size_t{1} << 20), ' ');
    for (; count > 0; count -= std::min(count, block.size()))
        pieces.push_back({block.data(), std::min(count, block.size())});
}

// A save in place waits this long at most for another to finish with the file.
constexpr auto kLockWait = std::chrono::seconds(5);

// Takes the exclusive lock every save in place holds on the file, waiting a while for another
// to let it go, never for ever: 0, or the error number of the failure (EWOULDBLOCK when it was
// not let go in time).
int lockForRewrite(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return errno;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// The reason given for an error number; 0 stands for a fault the system named no reason for.
std::string reasonOf(int number) { return std::strerror(number ? number : EIO); }

// Writes the text over the file itself, where its folder takes no temporary file beside it; false,
// with why in error, when a step fails. looked is what the save saw at the path before.
//
// Not atomic, so it is done in an order that leaves the old text or the new one whole wherever a
// kill lands between two system calls, and under an exclusive lock, so that two such saves of
// one file take turns. Nothing changes until the text is known to fit: within the process's
// file-size limit (which no call checks for bytes that overwrite a file until they are written)
// and in blocks the file lacks (past its end, and in its holes), which the file system reserves
// where it can; where it cannot, the file first grows with spaces to a longer text's length,
// which every reader takes as the old text, and a disk without room then fails that growth,
// which is taken back. A refusal leaves the file as it was, its times included. Then one call
// writes the text, and where it is shorter than the old one, spaces over the rest (JSON, XML and
// the preference file all end in white space as well as without it); only then is the file cut
// to the text's length. A kill inside that one write, or between the
// writes of a text too long for one (past a gigabyte), a fault of the disk, a full disk or a
// quota where the file system copies the blocks it overwrites, or one that runs out inside the
// holes of a file where nothing can be reserved, may still leave a damaged file.
bool rewriteInPlace(const fs::path& path, const struct stat& looked, std::string_view text, std::string& error) {
    const auto failed = [&error](std::string why) {
        error = std::move(why);
        return false;
    };
    // Not through a link, and not blocking on a pipe that took the file's place since it was
    // looked at; what was opened is checked before a byte is written.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.isOpen()) return failed(reasonOf(errno));
    struct stat opened {};
    if (::fstat(file.fd(), &opened) != 0) return failed(reasonOf(errno));
    if (!S_ISREG(opened.st_mode)) return failed("not a regular file");
    if (opened.st_dev != looked.st_dev || opened.st_ino != looked.st_ino)
        return failed("the file was replaced while it was saved");
    if (const int locked = lockForRewrite(file.fd()))
        return failed(locked == EWOULDBLOCK ? "another program holds a lock on the file" : reasonOf(locked));
    // Looked at again under the lock: the length another save left is the one to write over.
    struct stat before {};
    if (::fstat(file.fd(), &before) != 0) return failed(reasonOf(errno));
    const std::size_t oldLength = static_cast<std::size_t>(before.st_size);
    const std::size_t length = std::max(text.size(), oldLength);

    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && length > limit.rlim_cur)
        return failed(reasonOf(EFBIG));
    // Gives back what a refusal took (blocks reserved past the end, spaces grown) by cutting the
    // file at its old length, and its times, which the cut changes.
    const auto refuse = [&](int number) {
        const bool cut = ::ftruncate(file.fd(), before.st_size) == 0;
        const timespec times[2] = {before.st_atim, before.st_mtim};
        const bool timesKept = cut && ::futimens(file.fd(), times) == 0;
        (void)timesKept;
        return failed(reasonOf(number));
    };
    // The spaces of a growth or of a longer old tail, all from one block.
    std::string block;
    // A file with holes (fewer blocks than its length takes) lacks blocks inside its length too,
    // which the spaces or the text written over them need.
    const bool hasHoles = static_cast<std::uintmax_t>(before.st_blocks) * 512 < oldLength;
    const std::size_t lackedFrom = hasHoles ? 0 : oldLength;
    if (length > lackedFrom) {
        // A system that cannot reserve (EOPNOTSUPP, ENOSYS, EPERM in a sandbox, EINVAL) is asked
        // for the room a longer text adds by growing the file instead; any other refusal stops
        // the save.
        const int refused = reserve(file.fd(), lackedFrom, length);
        if (refused == ENOSPC || refused == EDQUOT || refused == EFBIG) return refuse(refused);
        if (refused != 0 && text.size() > oldLength) {
            std::vector<iovec> spaces;
            appendSpaces(text.size() - oldLength, block, spaces);
            if (::lseek(file.fd(), before.st_size, SEEK_SET) < 0 || !writeAll(file.fd(), spaces)) return refuse(errno);
            if (const int probed = probedError(AtomicWriteStep::Grown)) return refuse(probed);
            if (::lseek(file.fd(), 0, SEEK_SET) != 0) return refuse(errno);
        }
    }

    std::vector<iovec> pieces{{const_cast<char*>(text.data()), text.size()}};
    if (oldLength > text.size()) appendSpaces(oldLength - text.size(), block, pieces);
    if (!writeAll(file.fd(), pieces)) return failed(reasonOf(errno));
    if (const int probed = probedError(AtomicWriteStep::Overwritten)) return failed(reasonOf(probed));
    // Cut whatever the length before, since another program may have added to the file since.
    if (::ftruncate(file.fd(), static_cast<off_t>(text.size())) != 0) return failed(reasonOf(errno));
    if (::fsync(file.fd()) != 0) return failed(reasonOf(errno));
    if (const int probed = probedError(AtomicWriteStep::Flushed)) return failed(reasonOf(probed));
    if (!file.close()) return failed(reasonOf(errno));
    if (const int probed = probedError(AtomicWriteStep::Closed)) return failed(reasonOf(probed));
    return true;
}

// The name of a save's temporary file beside target, before the process id and a serial.
std::string temporaryPrefix(const fs::path& target) {
    // Appended piece by piece: GCC 12 sees overlapping copies in "." + name at -O3.
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".save-";
    return prefix;
}

// A new, exclusive file next to target, which only its owner may read or write: it holds the
// file's text before the old file's permission bits are set on it.
int createTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> serial{0};
    const std::string prefix = temporaryPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(serial++);
        temporary = folderOf(target) / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process that made a temporary file, from the rest of its name after the prefix ("<process
// id>-<serial>"); nullopt when the rest is not of that form.
std::optional<pid_t> saverOf(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
    const std::string_view serial = rest.substr(dash + 1);
    if (!std::all_of(serial.begin(), serial.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (error != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
    return pid;
}

bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the temporary files that interrupted saves of target left in its folder: plain files
// of this user under this file's temporary names, made by a process that no longer runs. A live
// save's file, this process's own and anything else stay.
void removeLeftovers(const fs::path& target) {
    const std::string prefix = temporaryPrefix(target);
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (!folder) return;
    const int folderFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::optional<pid_t> saver = saverOf(name.substr(prefix.size()));
        if (!saver || *saver == ::getpid() || isRunning(*saver)) continue;
        struct stat info {};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::size_t maxSize) {
    // Non-blocking, so that a pipe in the file's place cannot hang the load.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen()) return std::nullopt;
    return readRegularFile(file.fd(), maxSize);
}

bool folderOfFileExists(const std::filesystem::path& path) {
    std::error_code error;
    return fs::is_directory(folderOf(path), error);
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
    std::string ignored;
    return writeFileAtomically(path, text, ignored);
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error) {
    return writeFileAtomically(
        path, [text](const TextSink& write, std::string&) { return write(text); }, error);
}

bool writeFileAtomically(const std::filesystem::path& path, const TextProducer& produce, std::string& error) {
    const auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    const auto failWith = [&](int number) { return fail(reasonOf(number)); };

    const std::optional<fs::path> resolved = followLinks(path);
    if (!resolved) return fail("a loop of symbolic links");
    const fs::path& target = *resolved;
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode)) return fail("not a regular file");
    if (hadOld && old.st_uid != ::geteuid()) return fail("the file belongs to another user");
    if (const int refusal = hadOld ? rewriteRefusal(target, old) : 0)
        return refusal == EACCES || refusal == EPERM ? fail("the file is write-protected") : failWith(refusal);
    removeLeftovers(target);

    fs::path temporary;
    Descriptor file(createTemporary(target, temporary));
    const int createError = file.isOpen() ? probedError(AtomicWriteStep::Created) : errno;
    if (file.isOpen() && createError != 0) {
        file.close();
        ::unlink(temporary.c_str());
    }
    if (createError != 0) {
        // A folder that takes no new file still lets its files be written. The text is made whole
        // first, so that a refusal leaves the file as it was.
        if (!hadOld || (createError != EACCES && createError != EPERM)) return failWith(createError);
        std::string whole;
        const TextSink collect = [&whole](std::string_view piece) {
            whole.append(piece);
            return true;
        };
        if (!produce(collect, error)) return false;
        return rewriteInPlace(target, old, whole, error);
    }

    // Each step keeps the error number of the first that fails.
    int failed = 0;
    const auto step = [&](bool done, AtomicWriteStep passed) {
        if (failed) return;
        if (!done) failed = errno ? errno : EIO;
        else failed = probedError(passed);
    };
    const TextSink write = [&](std::string_view piece) {
        if (!failed && !writeAll(file.fd(), piece)) failed = errno ? errno : EIO;
        return failed == 0;
    };
    if (!produce(write, error) && failed == 0) {
        // The text was refused: the producer said why.
        file.close();
        ::unlink(temporary.c_str());
        return false;
    }
    step(true, AtomicWriteStep::Written);
    // The group first, since changing it may clear set-id bits that the mode then restores. Best
    // effort: a process outside the old file's group makes it its own group's.
    if (!failed && hadOld) {
        const bool groupKept = ::fchown(file.fd(), static_cast<uid_t>(-1), old.st_gid) == 0;
        (void)groupKept;
    }
    if (!failed && ::fchmod(file.fd(), hadOld ? old.st_mode & 07777 : 0666 & ~processMask()) != 0) failed = errno;
    // The data must reach the disk before the rename can: otherwise a crash could leave the
    // new name on a file without its text.
    step(::fsync(file.fd()) == 0, AtomicWriteStep::Flushed);
    const bool closed = file.close();
    step(closed, AtomicWriteStep::Closed);
    if (!failed && ::rename(temporary.c_str(), target.c_str()) != 0) failed = errno;
    // The folder is not flushed after the rename: a crash then leaves the old file or the new
    // one, each whole, which is all a save promises.
    if (!failed) return true;
    ::unlink(temporary.c_str());
    return failWith(failed);
}

AtomicWriteProbe setAtomicWriteProbe(AtomicWriteProbe next) { return std::exchange(probe(), std::move(next)); }

}  // namespace host
