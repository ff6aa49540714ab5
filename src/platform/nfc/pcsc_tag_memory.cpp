/*
 * Reads and writes a tag's user memory with PC/SC storage-card commands sent over the borrowed
 * card. Memory reads go through readPages: the capability check, raw reads, the NDEF search and
 * the read that completes a partial last page before it is written. Sizes are held to
 * kMaxUserBytes before user pages are addressed. Nothing is cached between calls, so each one asks
 * the tag again.
 */
#include "platform/nfc/pcsc_tag_memory.h"

#include <algorithm>
#include <cstdio>

#include "platform/nfc/ndef_reader.h"
#include "platform/nfc/nfc_tag_type.h"

namespace ixa {

using namespace nfc_tag_type;

std::string PcscTagMemory::uid() const {
  const ApduResponse answer = card_.transmit(StorageCardCommands::getUid());
  if (!answer.ok()) return {};
  std::string text;
  for (const std::uint8_t b : answer.data) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
    text += hex;
  }
  return text;
}

std::optional<std::size_t> PcscTagMemory::capacity() const {
  const std::vector<std::uint8_t> cc = readPages(kCapabilityPage, kPageSize);
  // readPages gives a full page or throws, so cc[0] and cc[2] need no size check.
  if (cc[0] != kCapabilityMagic) return std::nullopt;
  return static_cast<std::size_t>(cc[2]) * kCapabilitySizeUnit;
}

void PcscTagMemory::checkReach(std::size_t count) const {
  if (count > kMaxUserBytes) {
    throw std::length_error(std::to_string(count) + " bytes do not fit the tag's memory (" +
                            std::to_string(kMaxUserBytes) + " bytes reachable)");
  }
}

std::vector<std::uint8_t> PcscTagMemory::readPages(std::uint16_t page, std::size_t count) const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count + kReadBlockSize);
  while (bytes.size() < count) {
    // The next page follows from the bytes received, not those asked for: with 4-byte pages, 16
    // bytes in hand move a read that began at page 4 on to page 8.
    const auto block = static_cast<std::uint16_t>(page + bytes.size() / kPageSize);
    const ApduResponse answer =
        card_.transmit(StorageCardCommands::readBinary(block, kReadBlockSize));
    const std::string command = "READ BINARY of page " + std::to_string(block);
    if (!answer.ok()) throw StatusWordError(command, answer.statusWord);
    // An empty answer would keep the loop going for ever, and a broken page would make the
    // division above round down and fetch the same bytes twice.
    if (answer.data.size() < kPageSize || answer.data.size() % kPageSize != 0) {
      throw std::runtime_error(command + " gave " + std::to_string(answer.data.size()) +
                               " bytes, not whole pages");
    }
    bytes.insert(bytes.end(), answer.data.begin(), answer.data.end());
  }
  // The last block may run past `count`; the surplus is cut.
  bytes.resize(count);
  return bytes;
}

std::vector<std::uint8_t> PcscTagMemory::read(std::size_t count) const {
  checkReach(count);
  return readPages(kUserMemoryPage, count);
}

void PcscTagMemory::write(std::span<const std::uint8_t> bytes,
                          const std::function<void(std::size_t)>& progress) const {
  checkReach(bytes.size());
  for (std::size_t offset = 0; offset < bytes.size(); offset += kPageSize) {
    const auto page = static_cast<std::uint16_t>(kUserMemoryPage + offset / kPageSize);
    std::vector<std::uint8_t> data(bytes.begin() + offset,
                                   bytes.begin() + std::min(offset + kPageSize, bytes.size()));
    if (data.size() < kPageSize) {
      // A partial last page keeps the bytes that follow the frame.
      const std::vector<std::uint8_t> current = readPages(page, kPageSize);
      data.insert(data.end(), current.begin() + data.size(), current.end());
    }
    const ApduResponse answer = card_.transmit(StorageCardCommands::updateBinary(page, data));
    if (!answer.ok()) {
      throw StatusWordError("UPDATE BINARY of page " + std::to_string(page), answer.statusWord);
    }
    // Reached only once the page is accepted. A throw on a later page leaves the earlier ones
    // written.
    if (progress) progress(std::min(offset + kPageSize, bytes.size()));
  }
}

std::optional<NfcNdefMessage> PcscTagMemory::readNdef() const {
  const std::optional<std::size_t> size = capacity();
  if (!size) return std::nullopt;
  const std::size_t limit = std::min(*size, kMaxUserBytes);
  std::vector<std::uint8_t> area;
  // Each round reads again from the first page with a larger size: with 16-byte blocks 16, 80, 144
  // and so on up to the limit. A limit of 0 skips the loop.
  for (std::size_t wanted = std::min(kReadBlockSize, limit); wanted > 0;) {
    area = readPages(kUserMemoryPage, wanted);
    bool needMore = false;
    const auto location = NdefReader::findMessage(area, needMore);
    if (location) {
      const std::size_t end = location->offset + location->length;
      if (end > limit) {
        throw NdefFormatError("NDEF message of " + std::to_string(location->length) +
                              " bytes at offset " + std::to_string(location->offset) +
                              " runs past the tag's " + std::to_string(limit) + " bytes");
      }
      // The message can be located from its header before its last bytes have been read.
      if (area.size() < end) area = readPages(kUserMemoryPage, end);
      return NdefReader::parseMessage(
          std::span<const std::uint8_t>(area).subspan(location->offset, location->length));
    }
    if (!needMore || wanted >= limit) return std::nullopt;
    wanted = std::min(wanted + kReadBlockSize * 4, limit);
  }
  return std::nullopt;
}

}  // namespace ixa
