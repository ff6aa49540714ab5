/*
 * Builds the fixed row of bench cards from the settings and finds one by its enum value or by a
 * typed name. The constructor hands each card the same params_ object, so a serial accepted by the
 * SERIAL card changes the password held for them all. Name lookup runs both the typed text and the
 * card headers through one normalising function, so a changed header also changes the name that
 * finds the card.
 */
#include "collaudo/collaudo_extra_values.h"

#include <stdexcept>

#include "collaudo/collaudo_texts.h"

namespace ixa {
namespace {

using T = valueType;
using C = CollaudoCard;

// Changes ASCII letters and spaces and leaves other bytes alone: "pwm interst" and "PWM-Interst"
// both become "PWM-INTERST".
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ' ') c = '-';
  }
  return out;
}

}  // namespace

CollaudoExtraValues::CollaudoExtraValues(const CollaudoSettings& settings)
    : params_{.globalPsw = settings.globalPsw.fallback, .barcode = settings.cardSampleBarcode} {
  // Matches the 15 add calls below, so the vector does not reallocate while it is filled.
  cards_.reserve(15);
  const std::string notModifiable(collaudo_texts::kNotModifiable);
  const std::string readTemperature(collaudo_texts::kReadTemperature);
  const auto add = [&](GeneralValueShape setting, GeneralValueCard::Value initial) {
    cards_.emplace_back(std::move(setting), std::move(initial), params_, settings.globalPsw);
  };
  // header, kind, modifiable, maximum, readable, message; initial value
  add({C::COLLAUDO, "COLLAUDO", T::typeINT16, true, 1, false, ""}, std::int64_t{1});
  add({C::GBL_PSW, "GBL_PSW", T::typeINT16, false, 999, false, notModifiable}, params_.globalPsw);
  add({C::SERIAL, "SERIAL", T::typeINT16, true, 65535, false, ""}, std::int64_t{65535});
  // For a text card the maximum is a length: submit cuts the entry to 19 characters.
  add({C::BARCODE, "BARCODE", T::typeSTRING, true, 19, false, ""}, settings.cardSampleBarcode);
  add({C::USR_PSW, "USR_PSW", T::typeINT16, true, 999, false, ""}, std::int64_t{0});
  add({C::PREATT, "PREATT", T::typeINT16, true, 25, false, ""}, std::int64_t{10});
  add({C::TEMP, "TEMP", T::typeINT16, false, 255, true, readTemperature}, std::int64_t{0});
  add({C::PWM_INTERST, "PWM INTERST", T::typeINT16, true, 1020, false, ""}, std::int64_t{0});
  add({C::PWM_BI, "PWM BI", T::typeINT16, true, 1020, false, ""}, std::int64_t{0});
  add({C::LEGACY_IN1, "LEGACY IN1", T::typeINT16, true, 1, false, ""}, std::int64_t{0});
  add({C::LEGACY_IN2, "LEGACY IN2", T::typeINT16, true, 1, false, ""}, std::int64_t{0});
  add({C::LEGACY_IN3, "LEGACY IN3", T::typeINT16, true, 1, false, ""}, std::int64_t{0});
  add({C::LEGACY_IN4, "LEGACY IN4", T::typeINT16, true, 1, false, ""}, std::int64_t{0});
  add({C::UPGRADE, "UPGRADE", T::typeINT16, true, 1, false, ""}, std::int64_t{1});
  add({C::MAX_UBS_AGC, "MAX UBs AGC", T::typeINT32, true, kMaxUbsAgc, false, ""}, std::int64_t{0});
}

GeneralValueCard& CollaudoExtraValues::card(CollaudoCard which) {
  for (GeneralValueCard& c : cards_) {
    if (c.card() == which) return c;
  }
  throw std::out_of_range("CollaudoExtraValues: no such card");
}

// The pointer refers into cards_, so adding or removing cards would invalidate it.
GeneralValueCard* CollaudoExtraValues::findByName(std::string_view name) {
  const std::string wanted = upper(name);
  for (GeneralValueCard& c : cards_) {
    if (commandName(c) == wanted) return &c;
  }
  return nullptr;
}

std::string CollaudoExtraValues::commandName(const GeneralValueCard& card) {
  return upper(card.header());
}

}  // namespace ixa
