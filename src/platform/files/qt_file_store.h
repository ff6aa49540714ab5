#pragma once
// FileStore on Qt: QFile reads, QSaveFile writes (temporary file, flushed, renamed over the
// target on commit), so a crash or a failed write never leaves a half-written file.
#include "services/file_store.h"

namespace ixa {

class QtFileStore final : public FileStore {
 public:
  FileReadResult readAll(const std::string& path) override;
  FileWriteResult writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;
};

}  // namespace ixa
