/*
 * Holds one bench value, accepts typed entries for it and turns it into the frame that sends it.
 * submit checks an entry with refusal, then cuts or clamps it to the card's maximum and stores it;
 * frame later reads the stored value, so an entry has to be submitted before it can be sent. The
 * SERIAL card also derives the global password on submit and writes it to the shared params_, from
 * where frame takes it. Temperature answers go the other way, from device bytes into the card's
 * message.
 */
#include "collaudo/general_value_card.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "nfc_management/nfc_command_headers.h"
#include "nfc_management/nfc_special_command_data.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

// frame writes this ID into the header of each command it builds.
constexpr std::int64_t kSpecialDeviceId = 252;

// Returns a view into the caller's text, so the result must not outlive that text.
std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A signed decimal number, saturated at the int64 limits; absent for anything else.
std::optional<std::int64_t> parseNumber(std::string_view text) {
  text = trimmed(text);
  bool negative = false;
  // The sign is taken off by hand because std::from_chars does not accept a leading "+".
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Reached for blank text and also for a lone "-" or "+".
  if (text.empty()) return std::nullopt;
  // from_chars would stop at the first non-digit and read "12a" as 12, so the whole text is
  // checked first.
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)ptr;
  // On overflow from_chars leaves value unchanged, here 0, so the limit is set explicitly.
  // Negating the maximum below cannot overflow.
  if (ec == std::errc::result_out_of_range) value = std::numeric_limits<std::int64_t>::max();
  return negative ? -value : value;
}

// The first line in capitals (the letters a device's barcode reader knows are ASCII).
std::string entryText(std::string_view entry) {
  // Without a line break lineEnd is npos and substr takes the whole entry.
  const std::size_t lineEnd = entry.find_first_of("\r\n");
  std::string line(entry.substr(0, lineEnd));
  for (char& c : line) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return line;
}

// header refers to an object owned by frame's caller, not to a copy. secretData holds positions in
// data that SpecialFrame::build is told are secret.
struct CardCommand {
  NfcGeneralHeader& header;
  std::vector<std::uint8_t> data;
  std::set<std::size_t> secretData;
};

}  // namespace

GeneralValueCard::GeneralValueCard(GeneralValueShape setting, Value initial, GeneralParams& params,
                                   GlobalPswRule rule)
    : setting_(std::move(setting)),
      value_(std::move(initial)),
      params_(params),
      rule_(rule),
      message_(setting_.message) {
  // message_ above is copied from setting_, since the setting parameter has already been moved
  // from. The check here ties the variant to the card's type, which the later reads of value_ rely
  // on.
  const bool text = setting_.type == valueType::typeSTRING;
  if (text != std::holds_alternative<std::string>(value_)) {
    throw std::invalid_argument("GeneralValueCard " + setting_.header +
                                ": the initial value does not match the card's type");
  }
}

std::string GeneralValueCard::maxCaption() const {
  return "Valore da inviare (max " + std::to_string(setting_.maxval) + "):";
}

std::string GeneralValueCard::valueText() const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;
  return std::to_string(std::get<std::int64_t>(value_));
}

// Throws for a text card, so a command that needs a number cannot be built from a barcode.
std::int64_t GeneralValueCard::number() const {
  if (const auto* n = std::get_if<std::int64_t>(&value_)) return *n;
  throw std::logic_error("GeneralValueCard " + setting_.header + " holds a text");
}

// Gives the reason an entry cannot be used, or nothing when it can. A number outside the card's
// range is not refused, because submit clamps it.
std::optional<std::string> GeneralValueCard::refusal(std::string_view entry) const {
  if (setting_.type == valueType::typeSTRING) {
    for (const char c : entryText(entry)) {
      // Bytes of non-ASCII characters fail whether char is signed or not: they are either
      // negative, so below 0x20, or above 0x7E.
      if (c < 0x20 || c > 0x7E) {
        return "must be printable ASCII (letters, digits, spaces and symbols), not \"" +
               std::string(entry) + "\"";
      }
    }
    return std::nullopt;
  }
  if (!parseNumber(entry)) return "must be a whole number, not \"" + std::string(entry) + "\"";
  return std::nullopt;
}

// Returns false and leaves the stored value alone when the card is read-only or the entry is
// refused.
bool GeneralValueCard::submit(std::string_view entry) {
  if (!setting_.modifiable || refusal(entry)) return false;
  if (setting_.type == valueType::typeSTRING) {
    // refusal has let through ASCII alone, so cutting by bytes cannot split a character.
    value_ = entryText(entry).substr(0, static_cast<std::size_t>(setting_.maxval));
    return true;
  }
  const std::optional<std::int64_t> parsed = parseNumber(entry);
  // parsed has a value here because refusal ran the same parse. For a maximum of 25, "30" is
  // stored as 25 and "-3" as 0.
  const std::int64_t value =
      *parsed < 0 ? 0 : (*parsed > setting_.maxval ? setting_.maxval : *parsed);
  value_ = value;
  if (setting_.card == CollaudoCard::SERIAL) {
    // Derived from the clamped serial, not the typed one: "70000" on a card with maximum 65535
    // gives the password of 65535, the serial that will be sent.
    params_.globalPsw = _calcGlobalPsw(value, rule_);
    // The new password itself stays out of the log.
    logInfo("[B] CHANGED ALSO GLOBAL PSW", kTag);
  }
  return true;
}

void GeneralValueCard::logSendRequested() const {
  logInfo("Entering General Value management", kTag);
  if (setting_.card == CollaudoCard::UPGRADE) logInfo("It's an UPGRADE session", kTag);
}

// Although the method is const, it changes the header it picks inside h. Cards without a single
// command throw before any header is touched.
SpecialFrame GeneralValueCard::frame(NfcCommandHeaders& h) const {
  using D = NfcSpecialCommandData;
  // The switch has no default, so a compiler with switch warnings on can point out a new
  // CollaudoCard that is not handled here.
  const auto command = [&]() -> CardCommand {
    switch (setting_.card) {
      case CollaudoCard::SERIAL:
        // The password is whatever params_ holds now. Before a serial is submitted, that is the
        // starting value or the one last set through setGlobalPsw.
        return {h.setSerialHeader, D::setSerial(number(), params_.globalPsw), {2, 3}};
      case CollaudoCard::PREATT:
        return {h.setPreattenHeader, D::setPreatten(number()), {}};
      case CollaudoCard::USR_PSW:
        return {h.setPswHeader, D::setPsw(number()), {0, 1}};
      case CollaudoCard::BARCODE:
        return {h.setBarcodeHeader, D::setBarcode(std::get<std::string>(value_)), {}};
      case CollaudoCard::TEMP:
        return {h.getTempHeader, D::getTemp(), {}};
      case CollaudoCard::PWM_INTERST:
        return {h.setPwmHeader, D::setPwm(PwmSelector::interstage, number()), {}};
      case CollaudoCard::PWM_BI:
        return {h.setPwmHeader, D::setPwm(PwmSelector::bi, number()), {}};
      case CollaudoCard::LEGACY_IN1:
        return {h.setLegacyHeader, D::setLegacy(LegacyInput::IN1, number()), {}};
      case CollaudoCard::LEGACY_IN2:
        return {h.setLegacyHeader, D::setLegacy(LegacyInput::IN2, number()), {}};
      case CollaudoCard::LEGACY_IN3:
        return {h.setLegacyHeader, D::setLegacy(LegacyInput::IN3, number()), {}};
      case CollaudoCard::LEGACY_IN4:
        return {h.setLegacyHeader, D::setLegacy(LegacyInput::IN4, number()), {}};
      case CollaudoCard::COLLAUDO:
        return {h.enableCOLLAUDOHeader, D::enableCOLLAUDO(), {}};
      case CollaudoCard::MAX_UBS_AGC:
        return {h.setUbMaxAGC, D::setUbMaxAGC(number()), {}};
      // These two cards leave the switch and reach the throw below; callers must handle them
      // without frame.
      case CollaudoCard::GBL_PSW:
      case CollaudoCard::UPGRADE:
        break;
    }
    throw std::logic_error("GeneralValueCard " + setting_.header + " sends no single frame");
  }();

  // The user password is the one value that must not be logged.
  logInfo("[B][_selectAction] I'm going to set " + setting_.header + " = " +
              (setting_.card == CollaudoCard::USR_PSW ? "**" : valueText()),
          kTag);
  // Must come before the header is logged and the frame is built, so that both use this ID.
  command.header.setDeviceID(kSpecialDeviceId);
  if (setting_.card == CollaudoCard::MAX_UBS_AGC) {
    logInfo("HEADER=" + hexBytes(command.header.headerBytes()), kTag);
    logInfo("DATA=" + hexBytes(command.data), kTag);
  }
  return SpecialFrame::build(command.header, command.data, command.secretData);
}

bool GeneralValueCard::applyTemperatureAnswer(std::span<const std::uint8_t> answer) {
  const std::optional<std::string> text = temperatureText(answer);
  // An answer that is too short leaves the previous message in place.
  if (text) message_ = *text;
  return text.has_value();
}

std::optional<std::string> temperatureText(std::span<const std::uint8_t> answer) {
  // The highest index read is 17, so 18 bytes are needed. With 41 at index 16 and 63 at index 17,
  // the text is "[MAX: 63°C][NOW: 41°C]".
  if (answer.size() < 18) return std::nullopt;
  return "[MAX: " + std::to_string(answer[17]) + "\u00B0C][NOW: " + std::to_string(answer[16]) +
         "\u00B0C]";
}

}  // namespace ixa
