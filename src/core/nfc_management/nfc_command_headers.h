#pragma once
// The command headers the program keeps ready, one per command, each changed in place by
// its users (device id, payload length, value, address) and keeping the values last set.
//
// NfcCommandHeaders is one such set, built fresh for a customer number; the process-wide
// set behind readcfgHeader() and the other accessors is built on first use with the
// selected flavour's `customerId`. Tests and tools that must not fix the flavour build
// their own set.
#include <array>
#include <cstdint>
#include <string_view>

#include "nfc_management/nfc_general_header.h"

namespace ixa {

struct NfcCommandHeaders final {
  // Every header: frameType 1, deviceId 255, frameFlag 1, direction 2, fresh bytes 8-13.
  explicit NfcCommandHeaders(std::int64_t customerId);
  NfcCommandHeaders(const NfcCommandHeaders&) = delete;
  NfcCommandHeaders& operator=(const NfcCommandHeaders&) = delete;

  // The header of that name, or nullptr.
  NfcGeneralHeader* find(std::string_view name) noexcept;
  // The header names, in table order.
  static const std::array<std::string_view, 16>& names() noexcept;

  // commandCode, initial payloadLenght
  NfcGeneralHeader readcfgHeader;         // 100, 0
  NfcGeneralHeader writecfgHeader;        // 101, 0; also the reference length of a read
  NfcGeneralHeader ReadcfgZEPDHeader;     // 100, 0
  NfcGeneralHeader WritecfgZEPDHeader;    // 101, 0
  NfcGeneralHeader setSerialHeader;       // 102, 6
  NfcGeneralHeader askIDHeader;           // 103, 0; relay who-is
  NfcGeneralHeader setPreattenHeader;     // 103, 3
  NfcGeneralHeader setBarcodeHeader;      // 104, 22
  NfcGeneralHeader setPswHeader;          // 105, 4
  NfcGeneralHeader enableUPGRADEHeader;   // 106, 111; re-sized before use
  NfcGeneralHeader getTempHeader;         // 107, 2
  NfcGeneralHeader setPwmHeader;          // 109, 5
  NfcGeneralHeader setLegacyHeader;       // 110, 4
  NfcGeneralHeader enableCOLLAUDOHeader;  // 111, 2
  NfcGeneralHeader setUbMaxAGC;           // 113, 6
  NfcGeneralHeader setSerialAndBarcode;   // 114, 26
};

// The process-wide set (built on first use from FlavorDefaults(), which fixes the flavour).
NfcCommandHeaders& nfcCommandHeaders();
// The process-wide header of that name, or nullptr.
NfcGeneralHeader* findNfcCommandHeader(std::string_view name);

NfcGeneralHeader& readcfgHeader();
NfcGeneralHeader& writecfgHeader();
NfcGeneralHeader& ReadcfgZEPDHeader();
NfcGeneralHeader& WritecfgZEPDHeader();
NfcGeneralHeader& setSerialHeader();
NfcGeneralHeader& askIDHeader();
NfcGeneralHeader& setPreattenHeader();
NfcGeneralHeader& setBarcodeHeader();
NfcGeneralHeader& setPswHeader();
NfcGeneralHeader& enableUPGRADEHeader();
NfcGeneralHeader& getTempHeader();
NfcGeneralHeader& setPwmHeader();
NfcGeneralHeader& setLegacyHeader();
NfcGeneralHeader& enableCOLLAUDOHeader();
NfcGeneralHeader& setUbMaxAGC();
NfcGeneralHeader& setSerialAndBarcode();

}  // namespace ixa
