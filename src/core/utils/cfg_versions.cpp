/*
 * Decodes the layout list from its JSON asset, writes it back, and reads passwords, serial number
 * and release bytes out of a device image at the offsets a layout gives. CFG_versions::fromJson
 * builds one cfg_version per list entry, and that in turn builds the nested records. Decoding does
 * not compare offsets with any image; that happens on reading, where the accessors go through
 * byteAt. The code keeps no state of its own, so a loaded list can be asked in any order.
 */
#include "utils/cfg_versions.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr const char* kTag = "cfg_versions";
constexpr const char* kAsset = "assets/configs/cfg_versions.json";

using namespace json_read;

// The image byte at `offset`, or std::out_of_range naming the field and the offset.
std::uint8_t byteAt(std::span<const std::uint8_t> image, std::int64_t offset,
                    const std::string& field) {
  // The comparison is made in 64 bits, before the offset is narrowed to size_t for indexing, so a
  // huge offset cannot be cut down to one that looks valid. An offset equal to the image size is
  // already outside: 16 bytes allow offsets 0 to 15.
  if (offset < 0 || static_cast<std::uint64_t>(offset) >= image.size()) {
    throw std::out_of_range("cfg_version." + field + ": offset " + std::to_string(offset) +
                            " is outside the image (" + std::to_string(image.size()) + " bytes)");
  }
  return image[static_cast<std::size_t>(offset)];
}

// Little-endian sum over an offset list, with the short-image rule: an image not longer than
// L[0] + (entries of L) holds no value yet and yields 0. `onByte` sees every byte read.
std::int64_t readLittleEndian(std::span<const std::uint8_t> image,
                              const std::vector<std::int64_t>& offsets, const std::string& field,
                              const std::function<void(std::size_t, std::uint8_t)>& onByte) {
  // Must come first, since the short-image test below reads offsets[0].
  if (offsets.empty())
    throw std::out_of_range("cfg_version." + field + ": the offset list is empty");
  // Unsigned so that a huge first offset cannot overflow; a negative one is caught by byteAt.
  if (offsets[0] >= 0 && image.size() <= static_cast<std::uint64_t>(offsets[0]) + offsets.size())
    return 0;
  // Entry i supplies bits 8*i to 8*i+7. With offsets {4, 5}, bytes 0x34 and 0x12 give 0x34 |
  // 0x1200 = 0x1234, which is 4660. The image needs at least 7 bytes for that, because 6 <= 4 + 2
  // still counts as short and yields 0.
  std::uint64_t sum = 0;
  // Entries from the ninth on do not fit a 64-bit value and add nothing.
  for (std::size_t i = 0; i < offsets.size() && i < 8; ++i) {
    // The short-image test looks at the first offset and the number of entries only, so a
    // scattered list can still point past the end. Offsets {4, 20} on a 10-byte image pass that
    // test, read byte 4 and then throw for entry [1].
    const std::uint8_t b = byteAt(image, offsets[i], field + "[" + std::to_string(i) + "]");
    // The password readers pass nullptr, which makes an empty std::function; calling it without
    // this test would throw std::bad_function_call.
    if (onByte) onByte(i, b);
    // The byte is widened before the shift; as a plain int it could not be shifted by 32 bits or
    // more.
    sum |= static_cast<std::uint64_t>(b) << (8 * i);
  }
  // A list of eight entries whose last byte is 0x80 or above comes out negative.
  return static_cast<std::int64_t>(sum);
}

}  // namespace

// ---- record types ----

_cfg_inputs _cfg_inputs::fromJson(const Json& json) {
  // A missing required key leaves by exception, so the zero defaults of the struct never pass for
  // a decoded offset. The same holds for the other records below.
  _cfg_inputs r;
  r.nbytes = requireInt(json, "nbytes");
  r.nelements = requireInt(json, "nelements");
  r.enabled = optionalInt(json, "enabled");
  r.type = requireInt(json, "type");
  r.lte = requireInt(json, "lte");
  r.thres = optionalInt(json, "thres");
  r.atten = requireInt(json, "atten");
  r.remsupp = requireInt(json, "remsupp");
  return r;
}

Json _cfg_inputs::toJson() const {
  return Json{{"nbytes", nbytes},
              {"nelements", nelements},
              {"enabled", jsonOrNull(enabled)},
              {"type", type},
              {"lte", lte},
              {"thres", jsonOrNull(thres)},
              {"atten", atten},
              {"remsupp", remsupp}};
}

_cfg_output _cfg_output::fromJson(const Json& json) {
  _cfg_output r;
  r.nbytes = requireInt(json, "nbytes");
  r.nelements = requireInt(json, "nelements");
  r.interstage = requireInt(json, "interstage");
  r.slope = requireInt(json, "slope");
  r.attenvhf = requireInt(json, "attenvhf");
  return r;
}

Json _cfg_output::toJson() const {
  return Json{{"nbytes", nbytes},
              {"nelements", nelements},
              {"interstage", interstage},
              {"slope", slope},
              {"attenvhf", attenvhf}};
}

_cfg_css _cfg_css::fromJson(const Json& json) {
  _cfg_css r;
  r.nbytes = requireInt(json, "nbytes");
  r.nelements = requireInt(json, "nelements");
  r.enabled = requireInt(json, "enabled");
  r.inputNbr = requireInt(json, "inputNbr");
  // List lengths are not checked here. Code that reads a slot has to take the width of a value
  // from the size of its list.
  r.inputFreq = requireIntList(json, "inputFreq");
  r.outputFreq = requireIntList(json, "outputFreq");
  r.bandwidth = requireIntList(json, "bandwidth");
  r.agcPower = optionalIntList(json, "agcPower");
  r.agcEnabled = optionalInt(json, "agcEnabled");
  r.lowlevel = optionalInt(json, "lowlevel");
  r.flags = optionalIntList(json, "flags");
  return r;
}

Json _cfg_css::toJson() const {
  return Json{{"nbytes", nbytes},
              {"nelements", nelements},
              {"enabled", enabled},
              {"inputNbr", inputNbr},
              {"inputFreq", inputFreq},
              {"outputFreq", outputFreq},
              {"bandwidth", bandwidth},
              {"agcPower", jsonOrNull(agcPower)},
              {"agcEnabled", jsonOrNull(agcEnabled)},
              {"lowlevel", jsonOrNull(lowlevel)},
              {"flags", jsonOrNull(flags)}};
}

_cfg_barcode _cfg_barcode::fromJson(const Json& json) {
  // Members of a braced initialiser are evaluated in the order written, so "start" is read, and
  // reported if faulty, before "nbytes".
  return _cfg_barcode{.start = requireInt(json, "start"), .nbytes = requireInt(json, "nbytes")};
}

Json _cfg_barcode::toJson() const { return Json{{"start", start}, {"nbytes", nbytes}}; }

_cfg_sat _cfg_sat::fromJson(const Json& json) {
  return _cfg_sat{.pol = requireInt(json, "pol"),
                  .atten = requireInt(json, "atten"),
                  .slope = requireInt(json, "slope")};
}

Json _cfg_sat::toJson() const { return Json{{"pol", pol}, {"atten", atten}, {"slope", slope}}; }

// ---- cfg_version ----

cfg_version cfg_version::fromJson(const Json& json) {
  // Keys are read one by one and the first faulty one ends the decoding, so no half-filled version
  // is returned.
  cfg_version v;
  v.name = requireString(json, "name");
  v.index = requireInt(json, "index");
  v.start = requireInt(json, "start");
  v.model = optionalInt(json, "model");
  v.relHW = requireInt(json, "relHW");
  v.relFW = requireInt(json, "relFW");
  v.cfgver = requireInt(json, "cfgver");
  v.bankXref = optionalIntList(json, "bankXref");
  v.pwmused = optionalIntList(json, "pwmused");
  v.measoffset = optionalIntList(json, "measoffset");
  v.preatten = optionalInt(json, "preatten");
  v.pswUser = requireIntList(json, "pswUser");
  v.pswGlobal = requireIntList(json, "pswGlobal");
  v.serialNbr = requireIntList(json, "serialNbr");
  v.barcode = optionalRecord<_cfg_barcode>(json, "barcode", &_cfg_barcode::fromJson);
  // inputs, bifm, aux and dab share one decoder. The single records must therefore carry nbytes
  // and nelements in the file too, although nbytes has no use for them.
  v.inputs = requireRecord<_cfg_inputs>(json, "inputs", &_cfg_inputs::fromJson);
  v.bifm = requireRecord<_cfg_inputs>(json, "bifm", &_cfg_inputs::fromJson);
  v.output = requireRecord<_cfg_output>(json, "output", &_cfg_output::fromJson);
  v.chplan = optionalInt(json, "chplan");
  v.monitor = requireInt(json, "monitor");
  v.dc1224 = optionalInt(json, "dc1224");
  v.gthres = optionalInt(json, "gthres");
  v.agcspeed = requireInt(json, "agcspeed");
  v.tuningmode = requireInt(json, "tuningmode");
  v.filtershape = requireInt(json, "filtershape");
  v.usedDAB = optionalInt(json, "usedDAB");
  v.css = requireRecord<_cfg_css>(json, "css", &_cfg_css::fromJson);
  v.end = requireInt(json, "end");
  // These records may be missing from a layout, so callers have to test the optional before using
  // its offsets.
  v.aux = optionalRecord<_cfg_inputs>(json, "aux", &_cfg_inputs::fromJson);
  v.dab = optionalRecord<_cfg_inputs>(json, "dab", &_cfg_inputs::fromJson);
  v.sat = optionalRecord<_cfg_sat>(json, "sat", &_cfg_sat::fromJson);
  return v;
}

Json cfg_version::toJson() const {
  // Every key written here has its partner in fromJson. A field added to only one of the two is
  // either lost on writing back or missing when the output is decoded again.
  Json j = Json::object();
  j["name"] = name;
  j["index"] = index;
  j["start"] = start;
  j["model"] = jsonOrNull(model);
  j["relHW"] = relHW;
  j["relFW"] = relFW;
  j["cfgver"] = cfgver;
  j["bankXref"] = jsonOrNull(bankXref);
  j["pwmused"] = jsonOrNull(pwmused);
  j["measoffset"] = jsonOrNull(measoffset);
  j["preatten"] = jsonOrNull(preatten);
  j["pswUser"] = pswUser;
  j["pswGlobal"] = pswGlobal;
  j["serialNbr"] = serialNbr;
  j["barcode"] = jsonOrNull(barcode);
  j["inputs"] = inputs.toJson();
  j["bifm"] = bifm.toJson();
  j["output"] = output.toJson();
  j["chplan"] = jsonOrNull(chplan);
  j["monitor"] = monitor;
  j["dc1224"] = jsonOrNull(dc1224);
  j["gthres"] = jsonOrNull(gthres);
  j["agcspeed"] = agcspeed;
  j["tuningmode"] = tuningmode;
  j["filtershape"] = filtershape;
  j["usedDAB"] = jsonOrNull(usedDAB);
  j["css"] = css.toJson();
  j["end"] = end;
  j["aux"] = jsonOrNull(aux);
  j["dab"] = jsonOrNull(dab);
  j["sat"] = jsonOrNull(sat);
  return j;
}

std::int64_t cfg_version::getUserPsw(std::span<const std::uint8_t> image) const {
  return readLittleEndian(image, pswUser, "pswUser", nullptr);
}

std::int64_t cfg_version::getGblPsw(std::span<const std::uint8_t> image) const {
  return readLittleEndian(image, pswGlobal, "pswGlobal", nullptr);
}

std::int64_t cfg_version::getSerial(std::span<const std::uint8_t> image) const {
  // The callback logs each byte in list order, lowest first, ahead of the combined value. For a
  // short image no byte is read, so the log shows only serial=0.
  const std::int64_t serial =
      readLittleEndian(image, serialNbr, "serialNbr", [](std::size_t i, std::uint8_t b) {
        logPrint("getSerial -> byte" + std::to_string(i) + ": " + std::to_string(b), kTag);
      });
  logInfo("getSerial -> serial=" + std::to_string(serial), kTag);
  return serial;
}

std::int64_t cfg_version::getRelHW(std::span<const std::uint8_t> image) const {
  // The range check is part of building this log line: byteAt throws for an image that is too
  // short. Removing the line would also remove that exception, and the function would return relHW
  // for any image.
  logInfo("getrelHW -> relHW=" + std::to_string(byteAt(image, relHW, "relHW")), kTag);
  return relHW;
}

std::int64_t cfg_version::getRelFW(std::span<const std::uint8_t> image) const {
  // As in getRelHW, the byte goes to the log only and the bounds check depends on this line.
  logInfo("getrelFW -> relFW=" + std::to_string(byteAt(image, relFW, "relFW")), kTag);
  return relFW;
}

// ---- CFG_versions ----

CFG_versions CFG_versions::getFromJsonAsset() {
  // Stands outside the try block, so a failure to read the asset passes through unchanged; only
  // decoding errors get the file name added below.
  const Json json = JsonHelper::getJsonFromAssets(kAsset);
  logWarning("getFromJsonAsset -> file: " + json.dump(), kTag);
  try {
    return fromJson(json);
  } catch (const JsonDecodeError& e) {
    // The decoder knows just the key path inside the document; the asset name is added here, where
    // it is known.
    throw e.inFile(kAsset);
  }
}

CFG_versions CFG_versions::fromJson(const Json& json) {
  CFG_versions r;
  r.versions = requireRecordList<cfg_version>(json, "versions", &cfg_version::fromJson);
  return r;
}

Json CFG_versions::toJson() const {
  // Starting from an explicit array keeps an empty version list an array in the output.
  Json list = Json::array();
  for (const auto& v : versions) list.push_back(v.toJson());
  return Json{{"versions", std::move(list)}};
}

const cfg_version& CFG_versions::getVersionFromName(const std::string& name) const& {
  logInfo(">getting version <" + name + ">", kTag);
  if (versions.empty())
    throw std::out_of_range("CFG_versions.getVersionFromName: the version list is empty");
  // Names are compared exactly, case included, and the first of two equal names wins. An unknown
  // name falls through to the first entry, so the order of the list in the asset decides the
  // fallback.
  for (const auto& v : versions) {
    if (v.name == name) return v;
  }
  return versions.front();
}

const cfg_version* CFG_versions::findVersion(const std::string& name) const& {
  for (const auto& v : versions) {
    // The pointer refers to an element of `versions` and is valid only until that vector changes
    // or is destroyed.
    if (v.name == name) return &v;
  }
  return nullptr;
}

const cfg_version& CFG_versions::requireVersion(const std::string& name) const& {
  if (const cfg_version* v = findVersion(name)) return *v;
  std::string known;
  // The separator is left out while `known` is still empty, so layouts "A" and "B" are listed as
  // "A, B".
  for (const auto& v : versions) known += (known.empty() ? "" : ", ") + v.name;
  throw std::runtime_error("unknown layout \"" + name + "\": " + kAsset + " has " +
                           (known.empty() ? std::string("no layout") : known));
}

}  // namespace ixa
