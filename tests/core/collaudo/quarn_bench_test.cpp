/*
 * Exercises a bench session in which QuarnBench holds the operator's choices and the next serial,
 * builds the frame and takes the result of the write. A send has a fixed order:
 * beginSerialAndBarcode settles barcode and password, serialAndBarcodeFrame encodes them, and
 * finishSerialAndBarcode moves the serial and the run's record on, or leaves both as they were. Of
 * the two records passed in, one is filled in at opening and the other after a successful write.
 * Captured log lines show what the bench tells about a send.
 */
#include "collaudo/quarn_bench.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/nfc_management/log_capture.h"
#include "nfc_management/nfc_command_headers.h"

namespace ixa {
namespace {

using namespace std::chrono;
using Bytes = std::vector<std::uint8_t>;

constexpr year_month_day kDay = 2026y / January / 7;  // ISO week 2 of 2026

// A bench on the shipped settings, the process-wide record played by `quarn`, and the
// IXA USB flavour's command headers (customer 1).
class QuarnBenchTest : public ::testing::Test {
 protected:
  // Both records are declared before bench because it is built from them and its later changes
  // show up in them; they have to exist first and be destroyed last.
  ParametriPerCollaudo record{.psw_global = std::nullopt, .serial = 1, .barcode = "ABC"};
  ParametriPerCollaudo quarn{.psw_global = std::nullopt, .serial = 1, .barcode = ""};
  NfcCommandHeaders headers{1};
  QuarnBench bench{record, quarn, CollaudoSettings::defaults()};

  // One "INVIA SERIE&BC" through to SendSpecialCmd's answer.
  std::pair<SpecialFrame, BenchSendOutcome> send(bool written) {
    // The day is given here and nowhere later: the frame takes no date and is built from what
    // begin has settled.
    bench.beginSerialAndBarcode(kDay);
    SpecialFrame frame = bench.serialAndBarcodeFrame(headers.setSerialAndBarcode);
    return {frame, bench.finishSerialAndBarcode(written)};
  }
};

TEST_F(QuarnBenchTest, OpeningDerivesThePasswordPadsTheBarcodeAndStartsAtTheRunsSerial) {
  EXPECT_EQ(record.psw_global, 841);
  // The barcode is padded on the left to 19 characters: 16 zeros and then ABC.
  EXPECT_EQ(record.barcode, "0000000000000000ABC");
  EXPECT_EQ(bench.serialText(), "00001");
  EXPECT_EQ(bench.operatorCode(), "A");
  EXPECT_EQ(bench.benchCode(), "1");
  EXPECT_EQ(bench.brandCode(), "I");
  EXPECT_EQ(bench.productCode(), "D2");
  EXPECT_EQ(bench.hw(), 10);
  EXPECT_EQ(bench.fw(), 10);
  EXPECT_EQ(bench.globalPswText(), "---");
  EXPECT_EQ(bench.sentBarcode(), "");
  EXPECT_EQ(bench.benches().back().label(), "[7]");

  ParametriPerCollaudo later{.psw_global = std::nullopt, .serial = 4321, .barcode = ""};
  const QuarnBench reopened(later, later, CollaudoSettings::defaults());
  EXPECT_EQ(reopened.serialText(), "04321");
}

TEST_F(QuarnBenchTest, ChoicesChangeTheComposedBarcodeAndAreLogged) {
  const ixa::testing::LogCapture log;
  bench.selectProduct("K1");
  bench.selectBench("7");
  bench.selectOperator("S");
  bench.selectBrand("X");
  bench.setHw(99);
  bench.setFw(42);
  bench.setSerial(65535);
  EXPECT_EQ(bench.composedBarcode(kDay), "K17655350226-S9942X");
  EXPECT_TRUE(log.has(LogLevel::Info, "PRODOTTO = K1", "QuarnWidget"));
  EXPECT_TRUE(log.has(LogLevel::Info, "BANCO = 7", "QuarnWidget"));
  EXPECT_TRUE(log.has(LogLevel::Info, "COLLAUDATORE = S", "QuarnWidget"));
  EXPECT_TRUE(log.has(LogLevel::Info, "BRAND = X", "QuarnWidget"));

  // An unknown brand throws and leaves the earlier choice in place, whereas a release out of range
  // is brought to the nearest limit: 5 becomes 10.
  EXPECT_THROW(bench.selectBrand("Q"), std::invalid_argument);
  EXPECT_EQ(bench.brandCode(), "X");
  bench.setHw(5);
  EXPECT_EQ(bench.hw(), 10);
}

TEST_F(QuarnBenchTest, SerialAndBarcodeFrameByteForByte) {
  bench.beginSerialAndBarcode(kDay);
  EXPECT_EQ(bench.sentBarcode(), "D21000010226-A1010I");
  EXPECT_EQ(bench.globalPswText(), "841");
  const SpecialFrame frame = bench.serialAndBarcodeFrame(headers.setSerialAndBarcode);
  // Numbers go low byte first: 1A 00 is the length 26, and 841 is 0x0349, sent as 49 03. The
  // length counts 2 bytes of serial, 2 of password, 19 characters, a closing zero and 2 bytes of
  // CRC.
  const Bytes expected{
      0x01, 0xFC, 0x01, 0x72, 0x01, 0x02, 0x1A, 0x00, 0xD2, 0x00,
      0xE0, 0x07, 0x00, 0x00, 0x50, 0xE3,  // header, payload length 26
      0x01, 0x00, 0x49, 0x03,              // serial 1, global password 841
      0x44, 0x32, 0x31, 0x30, 0x30, 0x30, 0x30, 0x31, 0x30, 0x32,
      0x32, 0x36, 0x2D, 0x41, 0x31, 0x30, 0x31, 0x30, 0x49,  // "D21000010226-A1010I"
      0x00,                                                  // 24 data bytes so far
      0x22, 0x1D};                                           // CRC of the data
  EXPECT_EQ(frame.bytes, expected);
  EXPECT_EQ(frame.bytes.size(), 16u + 26u);
  // The text form masks the two password bytes and the two CRC bytes, while frame.bytes keeps the
  // real values.
  EXPECT_EQ(frame.toHex(),
            "01 FC 01 72 01 02 1A 00 D2 00 E0 07 00 00 50 E3 01 00 ** ** 44 32 31 30 30 30 30 "
            "31 30 32 32 36 2D 41 31 30 31 30 49 00 ** **");
}

TEST_F(QuarnBenchTest, WrittenSendAdvancesTheSerialAndUpdatesTheRunsRecord) {
  const auto [frame, outcome] = send(true);
  EXPECT_EQ(outcome, BenchSendOutcome::Advanced);
  EXPECT_EQ(bench.serialText(), "00002");
  EXPECT_EQ(record.serial, 1);
  EXPECT_EQ(quarn.serial, 2);
  EXPECT_EQ(quarn.barcode, "D21000010226-A1010I");
  // The password moves with the serial, 841 at opening with serial 1 and 909 now with serial 2,
  // but the barcode in the record is the one just sent and still carries serial 1.
  EXPECT_EQ(quarn.psw_global, 909);
  EXPECT_EQ(bench.composedBarcode(kDay), "D21000020226-A1010I");

  // Choices made now change only the next barcode.
  bench.selectProduct("N4");
  EXPECT_EQ(bench.sentBarcode(), "D21000010226-A1010I");
  EXPECT_EQ(quarn.barcode, "D21000010226-A1010I");
}

TEST_F(QuarnBenchTest, FailedWriteKeepsTheSerialAndTheRunsRecord) {
  const auto [frame, outcome] = send(false);
  EXPECT_EQ(outcome, BenchSendOutcome::WriteFailed);
  EXPECT_EQ(bench.serialText(), "00001");
  EXPECT_EQ(quarn.serial, 1);
  EXPECT_EQ(quarn.barcode, "");
  EXPECT_EQ(quarn.psw_global, std::nullopt);

  // The retry sends the same serial and then moves on.
  const auto [again, retried] = send(true);
  // The same serial, day and choices give the same bytes, so a retry writes an identical frame.
  EXPECT_EQ(again.bytes, frame.bytes);
  EXPECT_EQ(retried, BenchSendOutcome::Advanced);
  EXPECT_EQ(bench.serialText(), "00002");
}

TEST_F(QuarnBenchTest, LastSerialIsSentAndStays) {
  bench.setSerial(65535);
  const auto [frame, outcome] = send(true);
  EXPECT_EQ(frame.bytes[16], 0xFF);
  EXPECT_EQ(frame.bytes[17], 0xFF);
  // 65535 fills the two-byte field, so there is no next serial; the record is updated all the same
  // because the write went through.
  EXPECT_EQ(outcome, BenchSendOutcome::KeptAtLastSerial);
  EXPECT_EQ(bench.serialText(), "65535");
  EXPECT_EQ(quarn.serial, 65535);
  EXPECT_EQ(quarn.psw_global, 981);
}

TEST_F(QuarnBenchTest, FrameAndOutcomeNeedABegunSend) {
  EXPECT_THROW(bench.serialAndBarcodeFrame(headers.setSerialAndBarcode), std::logic_error);
  EXPECT_THROW(bench.finishSerialAndBarcode(true), std::logic_error);
  send(true);
  // finish closes the send it reports on, so a second call needs a new begin.
  EXPECT_THROW(bench.finishSerialAndBarcode(true), std::logic_error);
}

TEST_F(QuarnBenchTest, TheGlobalPasswordNeverReachesTheLog) {
  const ixa::testing::LogCapture log;
  bench.logBuild(kDay);
  send(true);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_TRUE(log.anyContains("Actual NFC: serial=1, barcode=D21000010226-A1010I"));
  EXPECT_TRUE(log.anyContains("New NFC: serial=2, barcode=D21000010226-A1010I"));
  EXPECT_TRUE(log.anyContains("<BUILD2> barcode = D21000010226-A1010I"));
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("841"), std::string::npos) << line;
    EXPECT_EQ(line.find("909"), std::string::npos) << line;
    // 49 03 is 841 as it lies in the frame, so a raw hex dump is caught as well as the decimal
    // text.
    EXPECT_EQ(line.find("49 03"), std::string::npos) << line;
  }
}

TEST_F(QuarnBenchTest, GoCollaudoFrameByteForByte) {
  const ixa::testing::LogCapture log;
  // This is a static call that needs neither a bench object nor a begun send, and its frame is
  // logged unmasked.
  const SpecialFrame frame = QuarnBench::collaudoFrame(headers.enableCOLLAUDOHeader);
  EXPECT_EQ(frame.bytes, (Bytes{0x01, 0xFC, 0x01, 0x6F, 0x01, 0x02, 0x02, 0x00, 0xD2, 0x00, 0xE0,
                                0x07, 0x00, 0x00, 0x3F, 0x25, 0x00, 0x00, 0x00}));
  EXPECT_TRUE(log.anyContains("all: 01 FC 01 6F 01 02 02 00 D2 00 E0 07 00 00 3F 25 00 00 00"));
  EXPECT_TRUE(log.anyContains("data: 00"));
}

}  // namespace
}  // namespace ixa
