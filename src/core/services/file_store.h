#pragma once
// Whole-file reading and writing.
#include <cstdint>
#include <span>
#include <string>

#include "services/file_result.h"

namespace ixa {

// Guarantees of every implementation:
// - writeAll keeps writeWholeFile's promises (services/whole_file_writer.h): the file is replaced
//   whole and only when the bytes are on disk, through links, never when it is read-only or not
//   a regular file; a failed writeAll leaves the old file and no temporary file;
// - failures come back as results naming the path; nothing throws;
// - the reads refuse anything but a regular file before opening it (readCheckedFile), so a
//   named pipe or a device node never blocks.
class FileStore {
 public:
  virtual ~FileStore() = default;
  virtual FileReadResult readAll(const std::string& path) = 0;
  // A configuration image file: readAll, refusing a file longer than kConfigurationFileLimit.
  virtual FileReadResult readConfiguration(const std::string& path) = 0;
  virtual FileWriteResult writeAll(const std::string& path,
                                   std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace ixa
