#pragma once
// FileStore on the operating system's own file calls, for code that runs without Qt
// (the command-line tool, the core tests).
#include "services/file_store.h"

namespace ixa {

// writeAll writes a temporary file beside the target, flushes it to disk and renames it over
// the target; a new file gets the usual permissions (0666 less the umask), a replaced file
// keeps its own.
class StdFileStore final : public FileStore {
 public:
  FileReadResult readAll(const std::string& path) override;
  FileReadResult readConfiguration(const std::string& path) override;
  FileWriteResult writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;
};

}  // namespace ixa
