#pragma once
// GeneralValueCard: the logic of one value card of the extra-values screen
// (GeneralValueWidget): what it shows, how an entry becomes its value, and the special-command
// frame it sends.
//
// Guarantees: a numeric value always lies in 0 to the card's maximum, a text never has more
// characters than the maximum; a frame carries the value exactly as shown (no number wider
// than the bytes that carry it). Passwords never reach the log (tag "GeneralValueWidget").
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "collaudo/global_psw.h"
#include "collaudo/special_frame.h"
#include "models/value_type.h"

namespace ixa {

struct NfcCommandHeaders;

// The screen's record shared by its cards; only the global password is read or written.
struct GeneralParams {
  std::int64_t globalPsw = 0;
  std::string barcode;  // sample
};

enum class CollaudoCard {
  COLLAUDO,
  GBL_PSW,
  SERIAL,
  BARCODE,
  USR_PSW,
  PREATT,
  TEMP,
  PWM_INTERST,
  PWM_BI,
  LEGACY_IN1,
  LEGACY_IN2,
  LEGACY_IN3,
  LEGACY_IN4,
  UPGRADE,
  MAX_UBS_AGC,
};

// What a card is created with.
struct GeneralValueShape {
  CollaudoCard card;
  std::string header;
  valueType type;
  bool modifiable;
  std::int64_t maxval;  // the largest number, or the longest text in characters
  bool readable;
  std::string message;
};

class GeneralValueCard {
 public:
  static constexpr const char* kTag = "GeneralValueWidget";
  using Value = std::variant<std::int64_t, std::string>;

  // `params` is shared with the other cards of the screen and must outlive the card.
  GeneralValueCard(GeneralValueShape setting, Value initial, GeneralParams& params,
                   GlobalPswRule rule);

  CollaudoCard card() const noexcept { return setting_.card; }
  const std::string& header() const noexcept { return setting_.header; }
  valueType type() const noexcept { return setting_.type; }
  bool modifiable() const noexcept { return setting_.modifiable; }
  bool readable() const noexcept { return setting_.readable; }
  std::int64_t maxval() const noexcept { return setting_.maxval; }
  // "Valore da inviare (max N):"
  std::string maxCaption() const;
  // The value as shown.
  std::string valueText() const;
  const Value& value() const noexcept { return value_; }
  // Shown instead of the entry on cards that cannot be changed here.
  const std::string& message() const noexcept { return message_; }

  // A submitted entry. Numbers (optionally signed, digits only) are kept between 0 and the
  // maximum; texts take their first line in capitals, cut to the maximum's characters. On the
  // SERIAL card the shared global password follows the new serial. False, with nothing
  // changed, for an entry refusal() refuses or a card that is not modifiable.
  bool submit(std::string_view entry);
  // Why submit would refuse `entry` ("must be a whole number, not "x""), or nothing. A text
  // card takes printable ASCII only (the factory barcodes are ASCII): each character must fit
  // the one byte of the field's fixed budget, so that the frame's length is the header's.
  std::optional<std::string> refusal(std::string_view entry) const;

  // The moment the operator presses the card's button: "Entering General Value management",
  // and "It's an UPGRADE session" on the UPGRADE card.
  void logSendRequested() const;

  // The frame the card sends when the tag is found: the card's command header from `headers`
  // with device id 252, the card's data, the CRC of the data. Logs what is going to be set.
  // std::logic_error on GBL_PSW (nothing to send) and UPGRADE (see upgradeStepFrame).
  SpecialFrame frame(NfcCommandHeaders& headers) const;

  // TEMP after a reading: the message becomes temperatureText(answer); false (message kept)
  // when the answer is too short to hold the temperatures.
  bool applyTemperatureAnswer(std::span<const std::uint8_t> answer);

 private:
  std::int64_t number() const;

  GeneralValueShape setting_;
  Value value_;
  GeneralParams& params_;
  GlobalPswRule rule_;
  std::string message_;
};

// "[MAX: " byte 17 "°C][NOW: " byte 16 "°C]" of a temperature answer; absent when the answer
// has fewer than 18 bytes.
std::optional<std::string> temperatureText(std::span<const std::uint8_t> answer);

}  // namespace ixa
