#include "hdi/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/Application.h"

namespace hdi::core::files {

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The user's own folder for preferences is private to the user, as such folders are made.
constexpr unsigned kUserFolderBits = 0700;
constexpr unsigned kMakerFolderBits = 0770;

}  // namespace

std::string platformPrefsPath(const std::string& name, bool create) {
    const std::string root = host::Application::instance().preferencesRoot().string();
    const std::string path = root + "/" + name;
    if (create) {
        if (!isFolder(root)) makeDirectory(root, kUserFolderBits);
        makeDirectory(path, kMakerFolderBits);
    }
    return path;
}

bool exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool makeDirectory(const std::string& path, unsigned permissions) {
    const mode_t bits = static_cast<mode_t>(permissions & 07777);
    if (::mkdir(path.c_str(), bits) != 0) return errno == EEXIST && isFolder(path);
    // mkdir applies the process's mask; the bits are set again on the folder just made, through a
    // descriptor, so nothing put in its place meanwhile is changed instead.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool set = ::fchmod(fd, bits) == 0;
    ::close(fd);
    return set;
}

}  // namespace hdi::core::files
