// Whole-file reads and saves for the host's files (the preference store's, the host's own
// preferences, documents): a save replaces a file whole or not at all, with a seam through which
// tests can make it fail at any of its steps.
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
bool folderOfFileExists(const std::filesystem::path& path);

// Saves text as the whole content of the file at path, atomically: the text goes to a private
// temporary file in the same folder, is flushed to the disk, gets the old file's permission bits
// and group (a new file: 0666 under the process's mask) and is renamed over the old file.
// - Symbolic links are followed to their final target, which a dangling link creates; the links
//   stay. A loop of links fails.
// - The file's own protection holds, for any process: a file of another user, one whose bits do
//   not let its owner write it, or one this process may not write fails the save.
// - Where the folder takes no new file but the file may be written, it is rewritten in place,
//   which is not atomic. The rewrite holds an exclusive lock on the file (flock), so that two such
//   saves take turns; one that cannot have it within a few seconds fails. It writes only the very
//   file that was looked at: a pipe or another file put in its place fails the save, which
//   writes nothing. A text that cannot fit (past the file-size limit, or on a disk without room
//   for the blocks the file lacks) fails the save, with its reason, and leaves the file as it
//   was, its times included. A kill between two system calls leaves the old text or the new one
//   whole (either at first followed by spaces), and the file ends cut to the text's length. A
//   kill inside the one large write, a fault of the disk, or a full disk or a quota on a file
//   system that copies the blocks it overwrites may still damage the file.
// - The temporary files that interrupted saves of the same file left behind (those of processes
//   that no longer run) are removed.
// - A target that exists and is not a regular file (a folder, a pipe, a device) is refused.
// False when any step fails; the old file then stays as it was (but for a rewrite in place that
// fails while it writes) and no temporary file is left.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);
// The same, with why it failed in error ("not a regular file", "No space left on device", ...).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error);

// Takes the pieces of a text, in order; false when they cannot be written (the save then fails).
using TextSink = std::function<bool(std::string_view piece)>;
// Gives the text to the sink piece by piece. False, with why in error, when it refuses to make
// the text; a refusal after some pieces were written still leaves the old file as it was.
using TextProducer = std::function<bool(const TextSink& write, std::string& error)>;

// The same save for a text made as it is written, so that a large file is never held whole in
// memory. Where the file must be rewritten in place, the text is made whole first.
bool writeFileAtomically(const std::filesystem::path& path, const TextProducer& produce, std::string& error);

// The steps of writeFileAtomically, in order. Reserved, Grown and Overwritten are steps of a
// rewrite in place only (the room for a longer text reserved; where it could not be, the file
// grown with spaces to the text's length; the text written and the file not yet cut to its
// length), Written of a temporary file only.
enum class AtomicWriteStep { Created, Reserved, Grown, Overwritten, Written, Flushed, Closed };

// Called after each step, answering 0 to let it pass or an error number to fail it there as a
// failing system call would (EACCES at Created: the folder takes no new file; at Reserved, the
// reservation's own answer: ENOSPC, or EOPNOTSUPP where the system cannot reserve; ENOSPC at
// Grown: the disk had no room for the growth). Only tests install one.
using AtomicWriteProbe = std::function<int(AtomicWriteStep)>;

// Installs the probe (an empty one removes it) and gives back the one it replaces.
AtomicWriteProbe setAtomicWriteProbe(AtomicWriteProbe probe);

}  // namespace host
