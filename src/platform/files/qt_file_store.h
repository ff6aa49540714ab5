#pragma once
// FileStore on Qt: reads through the checked reader, writes through QSaveFile (temporary file,
// flushed, renamed over the target on commit), so a crash or a failed write never leaves a
// half-written file.
#include "services/file_store.h"

namespace ixa {

class QtFileStore final : public FileStore {
 public:
  FileReadResult readAll(const std::string& path) override;
  FileReadResult readConfiguration(const std::string& path) override;
  FileWriteResult writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;
};

}  // namespace ixa
