#pragma once
// The NDEF Text record (well-known type "T"): a status byte (bit 7: UTF-16, bits 5..0: the
// length of the IANA language code), the language code, then the text.
#include <optional>
#include <string>
#include <vector>

#include "nfc/nfc_tag_access.h"

namespace ixa {

struct NdefText {
  std::string language;  // "en", "en-US"
  std::string text;      // UTF-8
  bool operator==(const NdefText&) const = default;
};

// The language and text of a Text record; nothing when `record` is not one or is cut short.
std::optional<NdefText> decodeNdefText(const NfcNdefRecord& record);

// What a tag's record says to a person: the text of a Text record, any other record's payload
// one character per byte (Latin-1).
std::string ndefRecordShownText(const NfcNdefRecord& record);

}  // namespace ixa
