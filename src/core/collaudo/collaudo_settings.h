#pragma once
// CollaudoSettings: the production bench's company settings, read from
// "assets/configs/collaudo_settings.json".
//
// Guarantees of every instance that fromJson or load hands out: the password rule yields
// 16-bit passwords; the sample barcodes have at most 19 characters; the operator, brand and
// product lists are non-empty, their codes unique, ASCII letters or digits, one character
// for operators and brands and two for products, so that every composed barcode has the
// 19 characters the serial-and-barcode command is sized for.
#include <string>
#include <vector>

#include "collaudo/code_entry.h"
#include "collaudo/global_psw.h"
#include "utils/json_helper.h"

namespace ixa {

struct CollaudoSettings {
  static constexpr const char* kAsset = "assets/configs/collaudo_settings.json";

  GlobalPswRule globalPsw;
  std::string benchSampleBarcode;  // ParametriQuarn's barcode before the first send
  std::string cardSampleBarcode;   // initial value of the extra-values screen's BARCODE card
  std::vector<CodeEntry> operators;
  std::vector<CodeEntry> brands;
  std::vector<CodeEntry> products;

  // The values shipped in the asset, used for the keys a settings file leaves out.
  static const CollaudoSettings& defaults();
  // Keys left out take the defaults; a value of the wrong type or breaking a guarantee
  // throws JsonDecodeError naming the key.
  static CollaudoSettings fromJson(const Json& json);
  Json toJson() const;
  // The asset; the defaults (with a warning) when the asset is missing. An unreadable or
  // invalid asset throws: a bench must not quietly derive passwords from other constants.
  static CollaudoSettings load();

  bool operator==(const CollaudoSettings&) const = default;
};

// The process-wide settings, loaded from the asset on first use (a failed load is retried
// on the next call).
const CollaudoSettings& collaudoSettings();

}  // namespace ixa
