#pragma once
// CollaudoExtraValues: the cards of the extra-values screen (CollaudoExtraValuesScreen) in
// screen order, sharing one GeneralParams. The screen draws one GeneralValueCard widget per
// card and, on a card's button, sends card.frame() (UpgradeSteps for the UPGRADE card).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collaudo/collaudo_settings.h"
#include "collaudo/general_value_card.h"

namespace ixa {

class CollaudoExtraValues final {
 public:
  // The MAX UBs AGC value travels in 4 bytes, so that is its largest value.
  static constexpr std::int64_t kMaxUbsAgc = 0xFFFFFFFF;

  // globalPsw starts at the settings' fallback password; the BARCODE card at the settings'
  // sample barcode.
  explicit CollaudoExtraValues(const CollaudoSettings& settings);
  CollaudoExtraValues(const CollaudoExtraValues&) = delete;
  CollaudoExtraValues& operator=(const CollaudoExtraValues&) = delete;

  const GeneralParams& generalParams() const noexcept { return params_; }
  std::vector<GeneralValueCard>& cards() noexcept { return cards_; }
  const std::vector<GeneralValueCard>& cards() const noexcept { return cards_; }
  GeneralValueCard& card(CollaudoCard which);
  // The card whose header reads `name` in capitals with "-" for spaces ("PWM-INTERST",
  // "MAX-UBS-AGC", "USR_PSW"), whatever the case; nullptr when there is none.
  GeneralValueCard* findByName(std::string_view name);
  // That name of a card.
  static std::string commandName(const GeneralValueCard& card);

  // Sets the shared global password, as a reading of the device would.
  void setGlobalPsw(std::int64_t globalPsw) noexcept { params_.globalPsw = globalPsw; }

 private:
  GeneralParams params_;
  std::vector<GeneralValueCard> cards_;
};

}  // namespace ixa
