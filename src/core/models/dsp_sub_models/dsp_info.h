#pragma once
// Identity and passwords of a device. The description supplies placeholders; a device read
// overwrites them with what the device holds.
#include <cstdint>
#include <string>

#include "utils/json_helper.h"

namespace ixa {

struct Info {
  std::string name;
  std::int64_t hw = 0;  // 0: no device read yet
  std::int64_t fw = 0;  // 0: no device read yet
  std::int64_t serial = 0;
  std::string barcode;
  std::int64_t psw_gbl = 0;
  std::int64_t psw_usr = 0;  // 0: the device asks for no password

  static Info fromJson(const Json& json);
  Json toJson() const;

  bool operator==(const Info&) const = default;
};

}  // namespace ixa
