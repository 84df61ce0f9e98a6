// Whole-file reads and atomic whole-file replacement, with a seam through which tests can make
// a replacement fail at any of its steps.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The content of a regular file; nullopt when there is none at the path, it cannot be read, or it
// holds more than maxSize bytes (then nothing is read).
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::size_t maxSize);

// True when the folder that would hold a file at path exists.
bool folderOfFileExists(const std::string& path);

// Replaces the file at path (through symbolic links, their final target, created when a link
// dangles; a loop of links fails) with text: the text goes to a
// new file in the same folder, is flushed to the disk and renamed over the old file, which keeps
// its permission bits (and owner where allowed). A new file gets the bits the process's mask
// leaves of 0666. False when any step fails; the old file then stays as it was and no
// temporary file is left behind.
bool replaceFile(const std::string& path, std::string_view text);

// The steps of replaceFile, in order.
enum class ReplaceStep { Created, Written, Flushed, Closed };

// Called after each step; answering false fails the replacement there, as a failing system call
// would. Only tests install one.
using ReplaceStepProbe = std::function<bool(ReplaceStep)>;

// Installs the probe (an empty one removes it) and gives back the one it replaces.
ReplaceStepProbe setReplaceStepProbe(ReplaceStepProbe probe);

}  // namespace host
