#pragma once
// Configuration layout versions: where every field of a device's configuration image lies.
//
// The layouts are data (assets/configs/cfg_versions.json), one named version per device
// generation. Offsets are zero-based byte positions in the image; inside a record array
// (`inputs`, `output`, `css`) they are relative to the record, record k starting at
// k * nbytes. Multi-byte values listed as offset lists are stored low byte first.
//
// Guarantees: decoding is strict (a missing required key or a wrong type throws
// JsonDecodeError naming the key path); toJson writes every key back, absent optional
// ones as null. The image accessors never read outside the image: a short image yields 0
// where the readers allow it, anything else throws std::out_of_range naming the field.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "utils/json_helper.h"

namespace ixa {

// One input record type. For the single records (`bifm`, `aux`, `dab`) the offsets are
// absolute and `nbytes` is not used. `type` is the offset of the type byte.
struct _cfg_inputs {
  std::int64_t nbytes = 0;
  std::int64_t nelements = 0;
  std::optional<std::int64_t> enabled;
  std::int64_t type = 0;
  std::int64_t lte = 0;
  std::optional<std::int64_t> thres;
  std::int64_t atten = 0;
  std::int64_t remsupp = 0;

  static _cfg_inputs fromJson(const Json& json);
  Json toJson() const;
};

struct _cfg_output {
  std::int64_t nbytes = 0;
  std::int64_t nelements = 0;
  std::int64_t interstage = 0;
  std::int64_t slope = 0;
  std::int64_t attenvhf = 0;

  static _cfg_output fromJson(const Json& json);
  Json toJson() const;
};

// The filter-slot record type. Version 3 uses only the first entry of the three
// frequency/width lists (one-byte channel indices).
struct _cfg_css {
  std::int64_t nbytes = 0;
  std::int64_t nelements = 0;
  std::int64_t enabled = 0;
  std::int64_t inputNbr = 0;
  std::vector<std::int64_t> inputFreq;
  std::vector<std::int64_t> outputFreq;
  std::vector<std::int64_t> bandwidth;
  std::optional<std::vector<std::int64_t>> agcPower;
  std::optional<std::int64_t> agcEnabled;
  std::optional<std::int64_t> lowlevel;
  std::optional<std::vector<std::int64_t>> flags;

  static _cfg_css fromJson(const Json& json);
  Json toJson() const;
};

struct _cfg_barcode {
  std::int64_t start = 0;
  std::int64_t nbytes = 0;

  static _cfg_barcode fromJson(const Json& json);
  Json toJson() const;
};

// Kept with the version; the codec does not use it.
struct _cfg_sat {
  std::int64_t pol = 0;
  std::int64_t atten = 0;
  std::int64_t slope = 0;

  static _cfg_sat fromJson(const Json& json);
  Json toJson() const;
};

struct cfg_version {
  std::string name;
  std::int64_t index = 0;
  std::int64_t start = 0;
  std::optional<std::int64_t> model;
  std::int64_t relHW = 0;
  std::int64_t relFW = 0;
  std::int64_t cfgver = 0;
  std::optional<std::vector<std::int64_t>> bankXref;
  std::optional<std::vector<std::int64_t>> pwmused;
  std::optional<std::vector<std::int64_t>> measoffset;
  std::optional<std::int64_t> preatten;
  std::vector<std::int64_t> pswUser;
  std::vector<std::int64_t> pswGlobal;
  std::vector<std::int64_t> serialNbr;
  std::optional<_cfg_barcode> barcode;
  _cfg_inputs inputs;
  _cfg_inputs bifm;
  _cfg_output output;
  std::optional<std::int64_t> chplan;
  std::int64_t monitor = 0;
  std::optional<std::int64_t> dc1224;
  std::optional<std::int64_t> gthres;
  std::int64_t agcspeed = 0;
  std::int64_t tuningmode = 0;
  std::int64_t filtershape = 0;
  std::optional<std::int64_t> usedDAB;
  _cfg_css css;
  std::int64_t end = 0;
  std::optional<_cfg_inputs> aux;
  std::optional<_cfg_inputs> dab;
  std::optional<_cfg_sat> sat;

  static cfg_version fromJson(const Json& json);
  Json toJson() const;

  // Little-endian sums over pswUser / pswGlobal / serialNbr. An image not longer than
  // L[0] + (entries of L) yields 0. An empty list, or an offset outside the image,
  // throws std::out_of_range naming the field. The password readers log nothing.
  std::int64_t getUserPsw(std::span<const std::uint8_t> image) const;
  std::int64_t getGblPsw(std::span<const std::uint8_t> image) const;
  std::int64_t getSerial(std::span<const std::uint8_t> image) const;

  // Log the release byte and yield the offset relHW / relFW itself (callers want the line).
  // An image too short for the offset throws std::out_of_range naming the field.
  std::int64_t getRelHW(std::span<const std::uint8_t> image) const;
  std::int64_t getRelFW(std::span<const std::uint8_t> image) const;
};

class CFG_versions {
 public:
  std::vector<cfg_version> versions;

  // Reads assets/configs/cfg_versions.json; reading and decoding failures throw.
  static CFG_versions getFromJsonAsset();
  static CFG_versions fromJson(const Json& json);
  Json toJson() const;

  // The first version named exactly `name`, else the first version of the list.
  // Throws std::out_of_range when the list is empty.
  // The look-ups hand out references into `versions`, so they are refused on a temporary list
  // (`getFromJsonAsset().requireVersion(...)` would dangle at the end of the statement).
  const cfg_version& getVersionFromName(const std::string& name) const&;
  const cfg_version& getVersionFromName(const std::string& name) const&& = delete;
  // The first version named exactly `name`, or nullptr: for whatever makes or checks an image,
  // where another layout must never stand in.
  const cfg_version* findVersion(const std::string& name) const&;
  const cfg_version* findVersion(const std::string& name) const&& = delete;
  // findVersion, or std::runtime_error naming the unknown layout and the known ones.
  const cfg_version& requireVersion(const std::string& name) const&;
  const cfg_version& requireVersion(const std::string& name) const&& = delete;
};

}  // namespace ixa
