/*
 * Converts the firmware library's support data between JSON and Newlib; `inWithDab` is taken in on
 * reading but is not part of what toJson produces.
 */
#include "models/dsp_sub_models/dsp_newlib.h"

namespace ixa {

Newlib Newlib::fromJson(const Json& json) {
  using namespace json_read;
  return Newlib{
      .support = requireBool(json, "support"),
      .hwmin = requireInt(json, "hwmin"),
      .fwmin = requireInt(json, "fwmin"),
      .slotdab = requireIntList(json, "slotdab"),
      .inWithDab = requireInt(json, "inWithDab"),
  };
}

Json Newlib::toJson() const {
  return Json{{"hwmin", hwmin}, {"fwmin", fwmin}, {"slotdab", slotdab}, {"support", support}};
}

}  // namespace ixa
