#pragma once
// The one error the configuration codec raises: an image, a layout or a model that cannot be
// read or written as asked. The message always says which field, which record (when the field
// lies in a record array or a model list) and which offset, so a bad layout file or a damaged
// image can be found from the log line alone.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace ixa {

struct CodecError : std::runtime_error {
  // "inputs.lte (record 2, offset 58): outside the image of 40 bytes"
  CodecError(std::string field, std::optional<std::int64_t> record,
             std::optional<std::int64_t> offset, const std::string& problem);

  const std::string& field() const noexcept { return field_; }
  const std::optional<std::int64_t>& record() const noexcept { return record_; }
  const std::optional<std::int64_t>& offset() const noexcept { return offset_; }

 private:
  std::string field_;
  std::optional<std::int64_t> record_;
  std::optional<std::int64_t> offset_;
};

}  // namespace ixa
