#pragma once
// The one way the programs write a file: configurations (SAVE, `usb read -o`, `nfc read -o`,
// `encode`, `plan -o`), reports, filter maps and screenshots all go through here.
#include <cstdint>
#include <span>
#include <string>

#include "services/file_result.h"

namespace ixa {

// Puts exactly `bytes` at `path`. Guarantees:
// - a symbolic link is written through: the file it points to (at the end of a chain of links)
//   gets the bytes and the link stays; a dangling link's target is created;
// - the bytes go to a temporary file beside that target, are flushed to disk, and replace the
//   target in one rename only when complete: at every moment the path holds the old content or
//   the new, never a part;
// - a target that is not a regular file (a folder, a pipe, a device node) is refused without
//   being opened, so the call never blocks; a read-only target is refused, for the super-user
//   as well (no write permission bit set), and a target we may not write is refused;
// - on any failure, and when the process is ended by a signal meanwhile (interrupt, terminate,
//   hang-up, quit, a file size limit), the old file is left as it was and no temporary file
//   remains;
// - every name the file system allows works: the temporary file's name is short, whatever the
//   target's length;
// - a new file gets the usual permissions (0666 less the umask), a replaced file keeps its
//   permissions (and, where allowed, its owner).
// Failures come back as "Cannot write PATH: why", naming the path given; nothing throws.
FileWriteResult writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Why `path` cannot be written, as writeWholeFile would say it ("Cannot write PATH: Not a regular
// file"), or an empty text when it may be tried: for checking a path given on a command line
// before the work whose result goes there.
std::string unwritableTargetReason(const std::string& path);

}  // namespace ixa
