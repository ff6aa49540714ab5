#pragma once
// Outcomes of file services: success only once the bytes are really on disk (or in memory),
// otherwise a readable error text that names the file.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ixa {

struct FileWriteResult {
  bool ok = false;
  std::string error;  // empty on success

  static FileWriteResult success() { return {true, {}}; }
  static FileWriteResult failure(std::string error) { return {false, std::move(error)}; }
  explicit operator bool() const noexcept { return ok; }
};

struct FileReadResult {
  std::optional<std::vector<std::uint8_t>> bytes;  // the whole file, or nothing on failure
  std::string error;                               // empty on success

  static FileReadResult success(std::vector<std::uint8_t> bytes) { return {std::move(bytes), {}}; }
  static FileReadResult failure(std::string error) { return {std::nullopt, std::move(error)}; }
  explicit operator bool() const noexcept { return bytes.has_value(); }
};

}  // namespace ixa
