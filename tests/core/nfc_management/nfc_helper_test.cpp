/*
 * Checks the NFC availability query both without and with an installed probe, including the log
 * line written at error level for either answer.
 */
#include "utils/nfc_helper.h"

#include <gtest/gtest.h>

#include "core/nfc_management/log_capture.h"

namespace ixa {
namespace {

TEST(NfcHelper, DesktopHasNoNfcAndSaysSo) {
  testing::LogCapture log;
  EXPECT_FALSE(NfcHelper::isNfcAvailable());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0],
            formatLogLine(LogLevel::Error, "Checking if NFC is available --> false", "nfc_helper"));
}

TEST(NfcHelper, AnInstalledProbeAnswersUntilRemoved) {
  NfcHelper::setAvailabilityProbe([] { return true; });
  {
    testing::LogCapture log;
    EXPECT_TRUE(NfcHelper::isNfcAvailable());
    EXPECT_TRUE(log.has(LogLevel::Error, "Checking if NFC is available --> true", "nfc_helper"));
  }
  // An empty probe brings back the default answer, which the other test relies on if it runs
  // later.
  NfcHelper::setAvailabilityProbe({});
  EXPECT_FALSE(NfcHelper::isNfcAvailable());
}

}  // namespace
}  // namespace ixa
