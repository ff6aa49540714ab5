#pragma once
// The user memory of a Type 2 tag on a PC/SC reader: raw reads and writes from its first page,
// and the NDEF message of its TLV area. Every command's status word is checked: anything but
// 90 00 throws StatusWordError; a tag that leaves the reader throws PcscError.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nfc/nfc_tag_access.h"
#include "platform/nfc/pcsc_context.h"

namespace ixa {

class PcscTagMemory final {
 public:
  explicit PcscTagMemory(const PcscCard& card) : card_(card) {}

  // The tag's serial number, hexadecimal; empty when the reader does not tell it.
  std::string uid() const;
  // Bytes of user memory the capability container announces; absent on an unformatted tag.
  std::optional<std::size_t> capacity() const;
  // The first `count` bytes of user memory, in READ BINARY blocks.
  std::vector<std::uint8_t> read(std::size_t count) const;
  // Writes `bytes` from the first page of user memory, one page per UPDATE BINARY; the bytes after
  // the end of `bytes` in its last page are kept. `progress` hears the bytes written so far.
  void write(std::span<const std::uint8_t> bytes,
             const std::function<void(std::size_t written)>& progress = {}) const;
  // The NDEF message of the TLV area; absent when the tag holds none. Throws NdefFormatError on
  // malformed content.
  std::optional<NfcNdefMessage> readNdef() const;

 private:
  // `count` bytes from `page` on.
  std::vector<std::uint8_t> readPages(std::uint16_t page, std::size_t count) const;
  void checkReach(std::size_t count) const;

  const PcscCard& card_;
};

}  // namespace ixa
