#pragma once
// Support of the second-generation firmware library.
#include <cstdint>
#include <vector>

#include "utils/json_helper.h"

namespace ixa {

struct Newlib {
  bool support = false;
  std::int64_t hwmin = 0;  // lowest hardware release of the library
  std::int64_t fwmin = 0;  // lowest firmware release; drives the firmware check
  std::vector<std::int64_t> slotdab;  // slots reserved for DAB; 255 stands for no slot
  std::int64_t inWithDab = 0;         // input number given to the DAB slots

  static Newlib fromJson(const Json& json);
  // Written without `inWithDab`.
  Json toJson() const;

  bool operator==(const Newlib&) const = default;
};

}  // namespace ixa
