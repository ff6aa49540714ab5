/*
 * Builds the message of a codec error from its field, optional record and offset, and problem, and
 * keeps the first three for callers to query.
 */
#include "codec/codec_error.h"

namespace ixa {
namespace {

std::string describe(const std::string& field, const std::optional<std::int64_t>& record,
                     const std::optional<std::int64_t>& offset, const std::string& problem) {
  std::string text = field;
  if (record || offset) {
    text += " (";
    if (record) text += "record " + std::to_string(*record);
    if (record && offset) text += ", ";
    if (offset) text += "offset " + std::to_string(*offset);
    text += ")";
  }
  return text + ": " + problem;
}

}  // namespace

// The base class is initialised first, so describe reads field before it is moved into field_.
CodecError::CodecError(std::string field, std::optional<std::int64_t> record,
                       std::optional<std::int64_t> offset, const std::string& problem)
    : std::runtime_error(describe(field, record, offset, problem)),
      field_(std::move(field)),
      record_(record),
      offset_(offset) {}

}  // namespace ixa
