#pragma once
// FileStore of the program: the same reads and writes as everywhere else (the checked reader and
// writeWholeFile), so the window and the command-line tool treat files alike. Qt's own file
// classes would open a pipe or a device node and block on it, and replace a link by a file.
#include "services/file_store.h"

namespace ixa {

class QtFileStore final : public FileStore {
 public:
  FileReadResult readAll(const std::string& path) override;
  FileReadResult readConfiguration(const std::string& path) override;
  FileWriteResult writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;
};

}  // namespace ixa
