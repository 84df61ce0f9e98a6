// Files and folders of the user's preferences: where they lie, whether something is there, and
// folders made with exactly the permission bits asked for.
#pragma once

#include <string>

namespace hdi::core::files {

// The user's preferences folder, "/" and name. With create set, a missing folder of that name is
// made with permission bits 0770; whether it could be made shows only in a later exists().
std::string platformPrefsPath(const std::string& name, bool create);

// True when a file or folder exists at the path (a symbolic link counts by its target).
bool exists(const std::string& path);

// Makes the folder with exactly these permission bits: the process's file-creation mask is not
// applied. True when it was made or a folder is already there.
bool makeDirectory(const std::string& path, unsigned permissions);

}  // namespace hdi::core::files
