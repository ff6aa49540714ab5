/*
 * Checks the value cards of the bench screen from typed text to the bytes sent to the device. An
 * entry passes through submit, which clamps, cuts or refuses it, and frame then builds the bytes
 * from the stored value and the command headers. The cards share general parameters: a serial
 * entry recalculates the global password there, and the next serial frame carries it, so submit
 * has to come before frame. Other tests cover the masking of passwords in text and logs, the
 * frames of the upgrade steps and the text made from a temperature answer.
 */
#include "collaudo/collaudo_extra_values.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "collaudo/upgrade_steps.h"
#include "core/nfc_management/log_capture.h"
#include "nfc_management/nfc_command_headers.h"

namespace ixa {
namespace {

// The screen's cards on the shipped settings, with the IXA USB flavour's headers (customer 1).
class CollaudoExtraValuesTest : public ::testing::Test {
 protected:
  CollaudoExtraValues values{CollaudoSettings::defaults()};
  NfcCommandHeaders headers{1};

  // An unknown name throws here, so a misspelt card fails the test instead of dereferencing a null
  // pointer.
  GeneralValueCard& card(std::string_view name) {
    GeneralValueCard* found = values.findByName(name);
    if (found == nullptr) throw std::out_of_range(std::string(name));
    return *found;
  }
};

TEST_F(CollaudoExtraValuesTest, CardsInScreenOrderWithTheirLimits) {
  struct Row {
    const char* header;
    valueType type;
    const char* value;
    std::int64_t max;
    bool modifiable;
    bool readable;
    const char* message;
  };
  // The order of the rows is part of the test, because they are compared with the cards by
  // position. For BARCODE the maximum of 19 counts characters; for the number cards it is the
  // largest value.
  const Row rows[] = {
      {"COLLAUDO", valueType::typeINT16, "1", 1, true, false, ""},
      {"GBL_PSW", valueType::typeINT16, "999", 999, false, false, "NON MODIFICABILE DA QUI!"},
      {"SERIAL", valueType::typeINT16, "65535", 65535, true, false, ""},
      {"BARCODE", valueType::typeSTRING, "D21655350126-A1010I", 19, true, false, ""},
      {"USR_PSW", valueType::typeINT16, "0", 999, true, false, ""},
      {"PREATT", valueType::typeINT16, "10", 25, true, false, ""},
      {"TEMP", valueType::typeINT16, "0", 255, false, true, "LEGGI TEMPERATURA"},
      {"PWM INTERST", valueType::typeINT16, "0", 1020, true, false, ""},
      {"PWM BI", valueType::typeINT16, "0", 1020, true, false, ""},
      {"LEGACY IN1", valueType::typeINT16, "0", 1, true, false, ""},
      {"LEGACY IN2", valueType::typeINT16, "0", 1, true, false, ""},
      {"LEGACY IN3", valueType::typeINT16, "0", 1, true, false, ""},
      {"LEGACY IN4", valueType::typeINT16, "0", 1, true, false, ""},
      {"UPGRADE", valueType::typeINT16, "1", 1, true, false, ""},
      {"MAX UBs AGC", valueType::typeINT32, "0", 4294967295, true, false, ""},
  };
  // This has to stop the test, since the loop indexes the cards by the number of rows and would
  // run past a shorter list.
  ASSERT_EQ(values.cards().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const GeneralValueCard& c = values.cards()[i];
    const Row& r = rows[i];
    EXPECT_EQ(c.header(), r.header);
    EXPECT_EQ(c.type(), r.type) << r.header;
    EXPECT_EQ(c.valueText(), r.value) << r.header;
    EXPECT_EQ(c.maxval(), r.max) << r.header;
    EXPECT_EQ(c.modifiable(), r.modifiable) << r.header;
    EXPECT_EQ(c.readable(), r.readable) << r.header;
    EXPECT_EQ(c.message(), r.message) << r.header;
  }
  // Counting from 0, card 7 is PWM INTERST and card 14 is MAX UBs AGC.
  EXPECT_EQ(values.cards()[7].maxCaption(), "Valore da inviare (max 1020):");
  EXPECT_EQ(CollaudoExtraValues::commandName(values.cards()[14]), "MAX-UBS-AGC");
  // The addresses are compared, so the lookup must return the card itself and not a copy. It
  // ignores case and takes a hyphen for a space.
  EXPECT_EQ(&card("pwm-interst"), &values.card(CollaudoCard::PWM_INTERST));
  EXPECT_EQ(values.findByName("LEGACY-IN5"), nullptr);
}

TEST_F(CollaudoExtraValuesTest, EntriesAreClampedCutOrRefused) {
  struct Case {
    const char* card;
    const char* entry;
    bool stored;
    const char* value;
  };
  // Numbers outside the range are moved to the nearest limit, even one too long for 64 bits, and
  // spaces around them are dropped. Empty text and "1e3" are refused, which leaves the initial
  // value in place. Barcodes are put in upper case, end at the first line break and are cut to 19
  // characters.
  const Case cases[] = {
      {"PREATT", "300", true, "25"},
      {"PREATT", "0", true, "0"},
      {"PREATT", "-5", true, "0"},
      {"PREATT", " 12 ", true, "12"},
      {"PREATT", "99999999999999999999999", true, "25"},
      {"PREATT", "", false, "10"},
      {"PREATT", "1e3", false, "10"},
      {"PWM BI", "1020", true, "1020"},
      {"PWM BI", "1021", true, "1020"},
      {"MAX-UBS-AGC", "20000000000000000", true, "4294967295"},
      {"BARCODE", "ABCDEFGHIJKLMNOPQRSTUVWXY", true, "ABCDEFGHIJKLMNOPQRS"},
      {"BARCODE", "ab-12\nsecond line", true, "AB-12"},
      // The field has one byte per character: printable ASCII only, anything else is refused.
      {"BARCODE", "ABCDEFGHIJKLMNOPQR\xC3\xA9XYZ", false, "D21655350126-A1010I"},
      {"BARCODE", "caf\xC3\xA8", false, "D21655350126-A1010I"},
      {"BARCODE", "A\tB", false, "D21655350126-A1010I"},
      {"BARCODE", "~ !#$%&'()*+,-./09:;<=>?@[\\]^_`{|}", true, "~ !#$%&'()*+,-./09:"},
      {"TEMP", "30", false, "0"},
      {"GBL_PSW", "1", false, "999"},
  };
  for (const Case& c : cases) {
    // Each case gets new cards, so the value after a refused entry is the initial one and not left
    // over from the row before.
    CollaudoExtraValues fresh(CollaudoSettings::defaults());
    GeneralValueCard& target = *fresh.findByName(c.card);
    EXPECT_EQ(target.submit(c.entry), c.stored) << c.card << " <- " << c.entry;
    EXPECT_EQ(target.valueText(), c.value) << c.card << " <- " << c.entry;
    // A refused entry of a modifiable card says why.
    if (!c.stored && target.modifiable()) {
      EXPECT_TRUE(target.refusal(c.entry).has_value()) << c.card << " <- " << c.entry;
    }
  }
}

TEST_F(CollaudoExtraValuesTest, RefusalsSayWhatTheCardTakes) {
  CollaudoExtraValues values(CollaudoSettings::defaults());
  EXPECT_EQ(values.findByName("BARCODE")->refusal("caf\xC3\xA8"),
            "must be printable ASCII (letters, digits, spaces and symbols), not \"caf\xC3\xA8\"");
  EXPECT_EQ(values.findByName("PREATT")->refusal("1e3"), "must be a whole number, not \"1e3\"");
  // No refusal means that the entry would be accepted, here in lower case and with a space inside.
  EXPECT_EQ(values.findByName("BARCODE")->refusal("ok 1"), std::nullopt);
}

TEST_F(CollaudoExtraValuesTest, EveryCardsFrameByteForByte) {
  struct Case {
    const char* card;
    const char* entry;  // nullptr: the initial value
    const char* frame;
  };
  // The data starts after 16 header bytes and ends with a two-byte CRC; numbers go low byte first.
  // Serial 1234 is 0x04D2, sent as D2 04, followed by its global password 601 as 59 02. The
  // barcode's 19 characters are followed by a zero byte. The PWM and LEGACY cards put a selector
  // byte before the value, and for LEGACY IN1 to IN4 it runs 00, 03, 02, 01, not in input order.
  const Case cases[] = {
      {"SERIAL", "1234", "01 FC 01 66 01 02 06 00 D2 00 E0 07 00 00 10 4A D2 04 59 02 C3 28"},
      {"PREATT", "300", "01 FC 01 67 01 02 03 00 D2 00 E0 07 00 00 D4 89 19 C1 CA"},
      {"PREATT", "0", "01 FC 01 67 01 02 03 00 D2 00 E0 07 00 00 D4 89 00 00 00"},
      {"USR_PSW", "123", "01 FC 01 69 01 02 04 00 D2 00 E0 07 00 00 A1 87 7B 00 22 F0"},
      {"BARCODE", "ABCDEFGHIJKLMNOPQRSTUVWXY",
       "01 FC 01 68 01 02 16 00 D2 00 E0 07 00 00 25 AE "
       "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 00 0D 39"},
      {"TEMP", nullptr, "01 FC 01 6B 01 02 02 00 D2 00 E0 07 00 00 2A 15 00 00 00"},
      {"PWM-INTERST", "512", "01 FC 01 6D 01 02 05 00 D2 00 E0 07 00 00 75 7B 02 00 02 20 01"},
      {"PWM-BI", "1020", "01 FC 01 6D 01 02 05 00 D2 00 E0 07 00 00 75 7B 04 FC 03 40 C0"},
      {"LEGACY-IN1", "1", "01 FC 01 6E 01 02 04 00 D2 00 E0 07 00 00 BB F3 00 01 C1 C0"},
      {"LEGACY-IN2", "1", "01 FC 01 6E 01 02 04 00 D2 00 E0 07 00 00 BB F3 03 01 C1 30"},
      {"LEGACY-IN3", "1", "01 FC 01 6E 01 02 04 00 D2 00 E0 07 00 00 BB F3 02 01 C0 A0"},
      {"LEGACY-IN4", "1", "01 FC 01 6E 01 02 04 00 D2 00 E0 07 00 00 BB F3 01 01 C0 50"},
      {"COLLAUDO", nullptr, "01 FC 01 6F 01 02 02 00 D2 00 E0 07 00 00 3F 25 00 00 00"},
      {"MAX-UBS-AGC", "20000000",
       "01 FC 01 71 01 02 06 00 D2 00 E0 07 00 00 5E FE 00 2D 31 01 44 59"},
      {"MAX-UBS-AGC", "20000000000000000",
       "01 FC 01 71 01 02 06 00 D2 00 E0 07 00 00 5E FE FF FF FF FF 01 94"},
  };
  for (const Case& c : cases) {
    // New cards and headers for each row keep an earlier serial entry or frame from affecting the
    // bytes expected here.
    CollaudoExtraValues fresh(CollaudoSettings::defaults());
    NfcCommandHeaders freshHeaders(1);
    GeneralValueCard& target = *fresh.findByName(c.card);
    if (c.entry != nullptr) {
      ASSERT_TRUE(target.submit(c.entry)) << c.card;
    }
    // Passing true prints the password bytes in full; without it they would appear as asterisks
    // and could not be compared.
    EXPECT_EQ(target.frame(freshHeaders).toHex(true), c.frame) << c.card << " " << c.entry;
  }
}

TEST_F(CollaudoExtraValuesTest, SerialEntryMovesTheGlobalPasswordOfTheNextSerialFrame) {
  GeneralValueCard& serial = card("SERIAL");
  EXPECT_EQ(serial.frame(headers).toHex(true),
            "01 FC 01 66 01 02 06 00 D2 00 E0 07 00 00 10 4A FF FF E7 03 0B D5");  // fallback 999
  // The capture starts after the first frame, so the lines checked below come from the entry and
  // the second frame.
  const ixa::testing::LogCapture log;
  // The card already holds 65535, so it is the act of submitting, not a different number, that
  // replaces the fallback 999 with the calculated 981. In the frame E7 03 becomes D5 03.
  ASSERT_TRUE(serial.submit("65535"));
  EXPECT_EQ(values.generalParams().globalPsw, 981);
  EXPECT_EQ(serial.frame(headers).toHex(true),
            "01 FC 01 66 01 02 06 00 D2 00 E0 07 00 00 10 4A FF FF D5 03 1E B5");
  // The card showing the global password keeps the value it was created with.
  EXPECT_EQ(card("GBL_PSW").valueText(), "999");
  EXPECT_TRUE(log.has(LogLevel::Info, "[B] CHANGED ALSO GLOBAL PSW", "GeneralValueWidget"));
  // Neither the decimal form nor the low-byte-first hex form of 981 may reach the log, though the
  // change itself is announced there.
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("981"), std::string::npos) << line;
    EXPECT_EQ(line.find("D5 03"), std::string::npos) << line;
  }
}

TEST_F(CollaudoExtraValuesTest, PasswordBytesAndTheirCrcAreMaskedAndNeverLogged) {
  const ixa::testing::LogCapture log;
  GeneralValueCard& psw = card("USR_PSW");
  ASSERT_TRUE(psw.submit("123"));
  // The CRC is masked along with the password, since a two-byte checksum over two bytes would let
  // the value be worked out. The first 16 bytes stay readable for diagnosis.
  EXPECT_EQ(psw.frame(headers).toHex(),
            "01 FC 01 69 01 02 04 00 D2 00 E0 07 00 00 A1 87 ** ** ** **");
  // The same call on a card without a password shows its data, 10 as 0A, and the CRC in full.
  EXPECT_EQ(card("PREATT").frame(headers).toHex(),
            "01 FC 01 67 01 02 03 00 D2 00 E0 07 00 00 D4 89 0A 80 07");
  EXPECT_TRUE(log.has(LogLevel::Info, "[B][_selectAction] I'm going to set USR_PSW = **",
                      "GeneralValueWidget"));
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("123"), std::string::npos) << line;
    EXPECT_EQ(line.find("7B 00"), std::string::npos) << line;
  }
}

// The global password is sent only inside the serial frame, and the upgrade takes several frames,
// which UpgradeSteps builds one at a time. Asking either card for a frame is therefore a
// programming error.
TEST_F(CollaudoExtraValuesTest, CardsWithoutASingleFrame) {
  EXPECT_THROW(card("GBL_PSW").frame(headers), std::logic_error);
  EXPECT_THROW(card("UPGRADE").frame(headers), std::logic_error);
}

TEST_F(CollaudoExtraValuesTest, UpgradeStepsAddressesAndData) {
  const ixa::testing::LogCapture log;
  for (int step = 0; step < UpgradeSteps::kCount; ++step) {
    const SpecialFrame frame = UpgradeSteps::frame(step, headers.enableUPGRADEHeader);
    // The 249 bytes are a four-byte address, a four-byte count, one flag byte and 240 bytes of
    // content, between the 16 header bytes and the two CRC bytes.
    ASSERT_EQ(frame.bytes.size(), 16u + 249u + 2u) << step;
    // Each byte takes two digits and a space, so 25 bytes without the last space are 74
    // characters: the header and the nine bytes before the content.
    const std::string head = frame.toHex().substr(0, 3 * 25 - 1);
    if (step == 0) {
      // Header with payload length 252 (0xFC), address 0x38000, count 240, flag 1.
      EXPECT_EQ(head, "01 FC 01 6A 01 02 FC 00 D2 00 E0 07 00 00 A0 21 00 80 03 00 F0 00 00 00 01");
    } else {
      // The second block starts 240 bytes after the first: 0x38000 + 0xF0 = 0x380F0, sent low byte
      // first as F0 80 03 00.
      EXPECT_EQ(head, "01 FC 01 6A 01 02 FC 00 D2 00 E0 07 00 00 A0 21 F0 80 03 00 F0 00 00 00 01");
    }
    // The content counts up from 0 to 239, so a shifted or dropped byte shows at its own index.
    for (std::size_t i = 0; i < 240; ++i) ASSERT_EQ(frame.bytes[25 + i], i) << step << ":" << i;
    const std::string hex = frame.toHex();
    // The content is the same in both steps, so the CRCs differ because the address is part of the
    // data they cover.
    EXPECT_EQ(hex.substr(hex.size() - 5), step == 0 ? "AF BD" : "AD 79");  // CRC of the data
  }
  EXPECT_TRUE(log.anyContains("STEP 0 with 240 bytes from address 0x38000: 01 FC 01 6A"));
  EXPECT_TRUE(log.anyContains("STEP 1 with 240 bytes from address 0x380F0: 01 FC 01 6A"));
}

TEST(TemperatureText, MaximumFromByte17AndNowFromByte16) {
  // Byte 17 is the last one read, which makes 18 bytes the shortest usable answer; 17 bytes give
  // no text.
  std::vector<std::uint8_t> answer(18, 0);
  answer[16] = 41;
  answer[17] = 57;
  EXPECT_EQ(temperatureText(answer), "[MAX: 57\u00B0C][NOW: 41\u00B0C]");
  EXPECT_EQ(temperatureText(std::vector<std::uint8_t>(17, 0)), std::nullopt);
  EXPECT_EQ(temperatureText({}), std::nullopt);

  CollaudoExtraValues values(CollaudoSettings::defaults());
  GeneralValueCard& temp = values.card(CollaudoCard::TEMP);
  // An answer that is too short must leave the card's prompt as it was, so the operator can read
  // again.
  EXPECT_FALSE(temp.applyTemperatureAnswer({}));
  EXPECT_EQ(temp.message(), "LEGGI TEMPERATURA");
  EXPECT_TRUE(temp.applyTemperatureAnswer(answer));
  EXPECT_EQ(temp.message(), "[MAX: 57\u00B0C][NOW: 41\u00B0C]");
}

}  // namespace
}  // namespace ixa
