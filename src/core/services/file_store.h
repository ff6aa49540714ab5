#pragma once
// Whole-file reading and writing.
#include <cstdint>
#include <span>
#include <string>

#include "services/file_result.h"

namespace ixa {

// Guarantees of every implementation:
// - writeAll replaces the file atomically: afterwards the path holds either its previous content
//   or exactly `bytes`, never a mix or a truncated file, and success is reported only after the
//   bytes were flushed to disk;
// - a failed writeAll creates nothing (no file, no folder, no leftover temporary file);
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
