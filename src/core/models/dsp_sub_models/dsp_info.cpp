/*
 * Converts a device's identity and password numbers between Info and one flat JSON object; both
 * directions list the same seven keys, so a new field has to be added to each.
 */
#include "models/dsp_sub_models/dsp_info.h"

namespace ixa {

Info Info::fromJson(const Json& json) {
  using namespace json_read;
  return Info{
      .name = requireString(json, "name"),
      .hw = requireInt(json, "hw"),
      .fw = requireInt(json, "fw"),
      .serial = requireInt(json, "serial"),
      .barcode = requireString(json, "barcode"),
      .psw_gbl = requireInt(json, "psw_gbl"),
      .psw_usr = requireInt(json, "psw_usr"),
  };
}

Json Info::toJson() const {
  return Json{{"name", name},       {"hw", hw},         {"fw", fw},          {"serial", serial},
              {"barcode", barcode}, {"psw_gbl", psw_gbl}, {"psw_usr", psw_usr}};
}

}  // namespace ixa
