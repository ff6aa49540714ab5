/*
 * Checks the set of command headers, each with its own code and payload length, that is reached by
 * member or by name. Both ways must lead to the same object, because a header is changed in place
 * and later read for its current state. The tests first compare fresh headers with a table, then
 * change some and look for effects on others, and last exercise the process-wide set.
 */
#include "nfc_management/nfc_command_headers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "utils/crc16.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

TEST(NfcCommandHeaders, EveryCommandHeaderStartsFreshWithItsCodeAndLength) {
  struct Row {
    const char* name;
    int commandCode;
    int payloadLenght;
  };
  // The rows follow the order of names(), which is compared index by index, so a new or moved
  // header needs the same change here.
  const Row rows[] = {
      {"readcfgHeader", 100, 0},     {"writecfgHeader", 101, 0},
      {"ReadcfgZEPDHeader", 100, 0}, {"WritecfgZEPDHeader", 101, 0},
      {"setSerialHeader", 102, 6},   {"askIDHeader", 103, 0},
      {"setPreattenHeader", 103, 3}, {"setBarcodeHeader", 104, 22},
      {"setPswHeader", 105, 4},      {"enableUPGRADEHeader", 106, 111},
      {"getTempHeader", 107, 2},     {"setPwmHeader", 109, 5},
      {"setLegacyHeader", 110, 4},   {"enableCOLLAUDOHeader", 111, 2},
      {"setUbMaxAGC", 113, 6},       {"setSerialAndBarcode", 114, 26},
  };
  NfcCommandHeaders headers(1);
  ASSERT_EQ(NfcCommandHeaders::names().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    EXPECT_EQ(NfcCommandHeaders::names()[i], row.name);
    const NfcGeneralHeader* h = headers.find(row.name);
    ASSERT_NE(h, nullptr) << row.name;
    // Apart from code and length, a fresh header is the same for each command: customer 1 as
    // passed to the set, and device 255 until setDeviceID is called.
    EXPECT_EQ(*h, NfcGeneralHeader(1, 255, 1, row.commandCode, 1, 2, row.payloadLenght))
        << row.name;
    const auto& b = h->headerBytes();
    EXPECT_EQ(b[3], row.commandCode) << row.name;
    // The length is stored low byte first, so 111 is 0x6F in byte 6 and 0 in byte 7.
    EXPECT_EQ(b[6] | (b[7] << 8), row.payloadLenght) << row.name;
    EXPECT_EQ(b[14] | (b[15] << 8), Crc16Helper::compute(std::span(b).first(14))) << row.name;
  }
  EXPECT_EQ(headers.find("nosuchHeader"), nullptr);
}

TEST(NfcCommandHeaders, LookupGivesTheSameObjectAsTheNamedMember) {
  NfcCommandHeaders headers(0);
  EXPECT_EQ(headers.find("setPswHeader"), &headers.setPswHeader);
  EXPECT_EQ(headers.find("setSerialAndBarcode"), &headers.setSerialAndBarcode);
  EXPECT_EQ(headers.readcfgHeader.customerId(), 0);
}

TEST(NfcCommandHeaders, HeadersSharingACodeAreStillSeparateObjects) {
  NfcCommandHeaders headers(1);
  // askIDHeader and setPreattenHeader share code 103, and the two read headers share 100. Changing
  // one of a pair must leave the other at its initial 0xD2 or 255.
  headers.askIDHeader.SetValue(48);
  headers.readcfgHeader.setDeviceID(7);
  EXPECT_EQ(headers.setPreattenHeader.value(), 0xD2);
  EXPECT_EQ(headers.ReadcfgZEPDHeader.deviceId(), 255);
}

// The process-wide set fixes the flavour, so it is looked at in a child process.
TEST(NfcCommandHeadersDeathTest, ProcessWideHeadersTakeTheFlavourAndKeepTheLastChanges) {
  // The changes die with the child process. All conditions are folded into its exit code, so a
  // failure shows as 1 without telling which one broke; 579 is 576 + 3.
  EXPECT_EXIT(
      {
        selectFlavor(IxaUsbDefaults());
        writecfgHeader().SetCFGsize(576);
        readcfgHeader().setDeviceID(31);
        const bool ok = readcfgHeader().customerId() == 1 && readcfgHeader().deviceId() == 31 &&
                        findNfcCommandHeader("writecfgHeader") == &writecfgHeader() &&
                        findNfcCommandHeader("writecfgHeader")->payloadLenght() == 579 &&
                        &nfcCommandHeaders().setSerialAndBarcode == &setSerialAndBarcode() &&
                        findNfcCommandHeader("bogus") == nullptr;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ixa
