/*
 * Builds the set of ready command headers and gives access to them by member, by name or through
 * free functions. The constructor fills each header through freshHeader(), kNamedHeaders ties
 * names to members, and find() and names() both walk that table. The free functions lead to one
 * shared set, so a change made through one of them is seen by later callers.
 */
#include "nfc_management/nfc_command_headers.h"

#include "utils/global_var.h"

namespace ixa {
namespace {

// Fixes the fields common to the set and takes the three that vary. The header constructor
// range-checks them, so a customer number outside 0..255 throws std::out_of_range.
NfcGeneralHeader freshHeader(std::int64_t customerId, int commandCode, int payloadLenght) {
  return NfcGeneralHeader(1, 255, customerId, commandCode, 1, NfcGeneralHeader::kDirectionRequest,
                          payloadLenght);
}

struct NamedHeader {
  std::string_view name;
  NfcGeneralHeader NfcCommandHeaders::*header;
};

// Pointers to members let one constant table serve any instance. A 17th entry does not compile,
// while a missing one would leave an empty name with a null member pointer, so the size here and
// in names() must follow the entries.
constexpr std::array<NamedHeader, 16> kNamedHeaders = {{
    {"readcfgHeader", &NfcCommandHeaders::readcfgHeader},
    {"writecfgHeader", &NfcCommandHeaders::writecfgHeader},
    {"ReadcfgZEPDHeader", &NfcCommandHeaders::ReadcfgZEPDHeader},
    {"WritecfgZEPDHeader", &NfcCommandHeaders::WritecfgZEPDHeader},
    {"setSerialHeader", &NfcCommandHeaders::setSerialHeader},
    {"askIDHeader", &NfcCommandHeaders::askIDHeader},
    {"setPreattenHeader", &NfcCommandHeaders::setPreattenHeader},
    {"setBarcodeHeader", &NfcCommandHeaders::setBarcodeHeader},
    {"setPswHeader", &NfcCommandHeaders::setPswHeader},
    {"enableUPGRADEHeader", &NfcCommandHeaders::enableUPGRADEHeader},
    {"getTempHeader", &NfcCommandHeaders::getTempHeader},
    {"setPwmHeader", &NfcCommandHeaders::setPwmHeader},
    {"setLegacyHeader", &NfcCommandHeaders::setLegacyHeader},
    {"enableCOLLAUDOHeader", &NfcCommandHeaders::enableCOLLAUDOHeader},
    {"setUbMaxAGC", &NfcCommandHeaders::setUbMaxAGC},
    {"setSerialAndBarcode", &NfcCommandHeaders::setSerialAndBarcode},
}};

}  // namespace

// Codes are not unique: 100, 101 and 103 each serve two headers, so a header is told apart by its
// member or name, not by its code.
NfcCommandHeaders::NfcCommandHeaders(std::int64_t customerId)
    : readcfgHeader(freshHeader(customerId, 100, 0)),
      writecfgHeader(freshHeader(customerId, 101, 0)),
      ReadcfgZEPDHeader(freshHeader(customerId, 100, 0)),
      WritecfgZEPDHeader(freshHeader(customerId, 101, 0)),
      setSerialHeader(freshHeader(customerId, 102, 6)),
      askIDHeader(freshHeader(customerId, 103, 0)),
      setPreattenHeader(freshHeader(customerId, 103, 3)),
      setBarcodeHeader(freshHeader(customerId, 104, 22)),
      setPswHeader(freshHeader(customerId, 105, 4)),
      enableUPGRADEHeader(freshHeader(customerId, 106, 111)),
      getTempHeader(freshHeader(customerId, 107, 2)),
      setPwmHeader(freshHeader(customerId, 109, 5)),
      setLegacyHeader(freshHeader(customerId, 110, 4)),
      enableCOLLAUDOHeader(freshHeader(customerId, 111, 2)),
      setUbMaxAGC(freshHeader(customerId, 113, 6)),
      setSerialAndBarcode(freshHeader(customerId, 114, 26)) {}

NfcGeneralHeader* NfcCommandHeaders::find(std::string_view name) noexcept {
  for (const NamedHeader& entry : kNamedHeaders) {
    // The result points into this set and is valid only as long as the set lives.
    if (entry.name == name) return &(this->*entry.header);
  }
  return nullptr;
}

const std::array<std::string_view, 16>& NfcCommandHeaders::names() noexcept {
  // Filled once; the views refer to string literals and stay valid for the whole run.
  static const std::array<std::string_view, 16> all = [] {
    std::array<std::string_view, 16> out{};
    for (std::size_t i = 0; i < kNamedHeaders.size(); ++i) out[i] = kNamedHeaders[i].name;
    return out;
  }();
  return all;
}

NfcCommandHeaders& nfcCommandHeaders() {
  // The customer number is read once; if construction throws, the next call tries again.
  static NfcCommandHeaders headers(FlavorDefaults().customerId);
  return headers;
}

NfcGeneralHeader* findNfcCommandHeader(std::string_view name) {
  return nfcCommandHeaders().find(name);
}

// These accessors return live references: copy the header first if a change must not reach other
// users.
NfcGeneralHeader& readcfgHeader() { return nfcCommandHeaders().readcfgHeader; }
NfcGeneralHeader& writecfgHeader() { return nfcCommandHeaders().writecfgHeader; }
NfcGeneralHeader& ReadcfgZEPDHeader() { return nfcCommandHeaders().ReadcfgZEPDHeader; }
NfcGeneralHeader& WritecfgZEPDHeader() { return nfcCommandHeaders().WritecfgZEPDHeader; }
NfcGeneralHeader& setSerialHeader() { return nfcCommandHeaders().setSerialHeader; }
NfcGeneralHeader& askIDHeader() { return nfcCommandHeaders().askIDHeader; }
NfcGeneralHeader& setPreattenHeader() { return nfcCommandHeaders().setPreattenHeader; }
NfcGeneralHeader& setBarcodeHeader() { return nfcCommandHeaders().setBarcodeHeader; }
NfcGeneralHeader& setPswHeader() { return nfcCommandHeaders().setPswHeader; }
NfcGeneralHeader& enableUPGRADEHeader() { return nfcCommandHeaders().enableUPGRADEHeader; }
NfcGeneralHeader& getTempHeader() { return nfcCommandHeaders().getTempHeader; }
NfcGeneralHeader& setPwmHeader() { return nfcCommandHeaders().setPwmHeader; }
NfcGeneralHeader& setLegacyHeader() { return nfcCommandHeaders().setLegacyHeader; }
NfcGeneralHeader& enableCOLLAUDOHeader() { return nfcCommandHeaders().enableCOLLAUDOHeader; }
NfcGeneralHeader& setUbMaxAGC() { return nfcCommandHeaders().setUbMaxAGC; }
NfcGeneralHeader& setSerialAndBarcode() { return nfcCommandHeaders().setSerialAndBarcode; }

}  // namespace ixa
