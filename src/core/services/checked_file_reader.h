#pragma once
// The one way input files are read: every file the user names (LOAD, --load, the command-line
// tool's inputs) goes through here.
#include <cstddef>
#include <optional>
#include <string>

#include "services/file_result.h"

namespace ixa {

// The programmer's transfer buffer (ten 64-byte packets): no configuration image is longer.
inline constexpr std::size_t kConfigurationFileLimit = 640;

// The whole file at `path`. The path is looked at before it is opened: anything but a regular
// file (or a link to one) is refused with "Cannot read PATH: not a regular file" (a folder:
// "Is a directory") without being opened, so a named pipe, a device node or a process
// substitution never blocks the caller. With `maxBytes`, a longer file is refused with
// "Cannot read PATH: not a configuration file: N bytes" before anything is read. Never throws.
FileReadResult readCheckedFile(const std::string& path,
                               std::optional<std::size_t> maxBytes = std::nullopt);

// readCheckedFile for a configuration image: at most kConfigurationFileLimit bytes.
inline FileReadResult readConfigurationFile(const std::string& path) {
  return readCheckedFile(path, kConfigurationFileLimit);
}

}  // namespace ixa
