#pragma once
// FileStore on the operating system's own file calls, for code that runs without Qt
// (the command-line tool, the core tests).
#include "services/file_store.h"

namespace ixa {

// The reads go through the checked reader, the writes through writeWholeFile.
class StdFileStore final : public FileStore {
 public:
  FileReadResult readAll(const std::string& path) override;
  FileReadResult readConfiguration(const std::string& path) override;
  FileWriteResult writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;
};

}  // namespace ixa
