/*
 * Decodes tag bytes in two independent steps. findMessage() hops from one type-length-value block
 * to the next until it meets the NDEF one, and parseMessage() splits a message's bytes into
 * records. Neither keeps state between calls. Running out of bytes is an ordinary result in the
 * first, told through needMore, but an error in the second.
 */
#include "platform/nfc/ndef_reader.h"

#include <string>

namespace ixa {
namespace {

constexpr std::uint8_t kNullTlv = 0x00;
constexpr std::uint8_t kLockControlTlv = 0x01;
constexpr std::uint8_t kMemoryControlTlv = 0x02;
constexpr std::uint8_t kNdefTlv = 0x03;
constexpr std::uint8_t kProprietaryTlv = 0xFD;
constexpr std::uint8_t kTerminatorTlv = 0xFE;
// Lock and memory control TLVs always carry three bytes.
constexpr std::size_t kControlTlvLength = 3;

constexpr std::uint8_t kMessageEnd = 0x40;
constexpr std::uint8_t kChunk = 0x20;
constexpr std::uint8_t kShortRecord = 0x10;
constexpr std::uint8_t kIdLength = 0x08;
constexpr std::uint8_t kTnfMask = 0x07;

// The offset counts from the start of the span being read, so one from parseMessage() is relative
// to the message, not to the TLV area.
std::string at(const char* field, std::size_t offset) {
  return std::string(field) + " at offset " + std::to_string(offset);
}

}  // namespace

std::optional<NdefReader::Location> NdefReader::findMessage(std::span<const std::uint8_t> area,
                                                            bool& needMore) {
  needMore = false;
  std::size_t pos = 0;
  while (pos < area.size()) {
    const std::uint8_t type = area[pos];
    // A null TLV is a single byte with neither length nor value, so it must be stepped over before
    // a length is read.
    if (type == kNullTlv) {
      ++pos;
      continue;
    }
    if (type == kTerminatorTlv) return std::nullopt;
    if (type != kLockControlTlv && type != kMemoryControlTlv && type != kNdefTlv &&
        type != kProprietaryTlv) {
      throw NdefFormatError("unknown TLV type " + std::to_string(type) + " " + at("TLV", pos));
    }
    // Length: one byte, or 0xFF and two bytes, high byte first.
    if (pos + 1 >= area.size()) break;
    std::size_t length = area[pos + 1];
    std::size_t value = pos + 2;
    if (length == 0xFF) {
      if (pos + 3 >= area.size()) break;
      // With the bytes FF 01 2C the length is 300 and the value starts four bytes after the type,
      // not two.
      length = static_cast<std::size_t>((area[pos + 2] << 8) | area[pos + 3]);
      value = pos + 4;
    }
    if ((type == kLockControlTlv || type == kMemoryControlTlv) && length != kControlTlvLength) {
      throw NdefFormatError("control TLV length " + std::to_string(length) + " " +
                            at("TLV", pos));
    }
    // Only the TLV's header is known to lie inside the area; the caller must check that offset +
    // length fits before slicing. For 01 03 A0 0C 34 03 05 the control TLV moves pos to 5, and the
    // result is offset 7, length 5.
    if (type == kNdefTlv) return Location{value, length};
    pos = value + length;
  }
  // Reached when the bytes end before a terminator, inside a TLV header or after a value that runs
  // past the end; an empty area also lands here.
  needMore = true;
  return std::nullopt;
}

NfcNdefMessage NdefReader::parseMessage(std::span<const std::uint8_t> message) {
  NfcNdefMessage result;
  std::size_t pos = 0;
  // Checks the bytes from pos on without moving it, so each call must come before the reads it
  // covers.
  const auto need = [&](std::size_t count, const char* field) {
    if (pos + count > message.size()) {
      throw NdefFormatError(std::string("NDEF record cut short: ") + at(field, pos));
    }
  };
  while (pos < message.size()) {
    // The lengths come first (type, payload, optional id), then the contents in the order type,
    // id, payload. For D1 01 03 54 02 65 6E the type is the byte 54, the payload is 02 65 6E and
    // tnf is 1.
    need(2, "record header");
    const std::uint8_t header = message[pos];
    if ((header & kChunk) != 0) throw NdefFormatError("chunked NDEF record " + at("header", pos));
    const std::size_t typeLength = message[pos + 1];
    pos += 2;
    std::size_t payloadLength = 0;
    if ((header & kShortRecord) != 0) {
      need(1, "payload length");
      payloadLength = message[pos++];
    } else {
      need(4, "payload length");
      // Each byte is widened before its shift, as a top byte of 0x80 or more would not fit an int
      // once shifted by 24.
      payloadLength = (static_cast<std::size_t>(message[pos]) << 24) |
                      (static_cast<std::size_t>(message[pos + 1]) << 16) |
                      (static_cast<std::size_t>(message[pos + 2]) << 8) | message[pos + 3];
      pos += 4;
    }
    std::size_t idLength = 0;
    if ((header & kIdLength) != 0) {
      need(1, "id length");
      idLength = message[pos++];
    }
    NfcNdefRecord record;
    record.tnf = header & kTnfMask;
    need(typeLength, "type");
    record.type.assign(message.begin() + pos, message.begin() + pos + typeLength);
    pos += typeLength;
    need(idLength, "id");
    // The id is checked and skipped, not kept, but pos must pass it to reach the payload.
    pos += idLength;
    need(payloadLength, "payload");
    record.payload.assign(message.begin() + pos, message.begin() + pos + payloadLength);
    pos += payloadLength;
    result.records.push_back(std::move(record));
    // Bytes after the record flagged as last are ignored; a message without that flag simply ends
    // with its bytes.
    if ((header & kMessageEnd) != 0) break;
  }
  return result;
}

}  // namespace ixa
