// Random, truncated and damaged images and random layouts: the codec either works or fails
// with a CodecError, never with anything else (and, under the sanitizers, never with undefined
// behaviour). The suite runs a bounded number of cases; set IXA_CODEC_FUZZ_CASES for a longer
// run, e.g. IXA_CODEC_FUZZ_CASES=200000 core_tests --gtest_filter='CodecFuzz*'.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <typeinfo>

#include "codec/codec_error.h"
#include "codec_fixtures.h"
#include "shipped_models.h"

namespace ixa {
namespace {

using namespace codec_test;

std::size_t caseCount(std::size_t fallback) {
  const char* text = std::getenv("IXA_CODEC_FUZZ_CASES");
  if (text == nullptr) return fallback;
  const long long n = std::atoll(text);
  return n > 0 ? static_cast<std::size_t>(n) : fallback;
}

std::int64_t oddInteger(std::mt19937& rng, std::int64_t usual) {
  switch (pick(rng, 0, 9)) {
    case 0:
      return -pick(rng, 1, 5);
    case 1:
      return std::numeric_limits<std::int64_t>::max();
    case 2:
      return std::numeric_limits<std::int64_t>::min();
    case 3:
      return pick(rng, 1, 1) << pick(rng, 16, 62);
    default:
      return pick(rng, 0, usual);
  }
}

// A layout with a few of its numbers, lists and optional parts changed at random.
cfg_version randomLayout(const cfg_version& base, std::mt19937& rng) {
  Json flat = base.toJson().flatten();
  std::vector<std::string> keys;
  for (auto it = flat.begin(); it != flat.end(); ++it) {
    if (it.value().is_number_integer()) keys.push_back(it.key());
  }
  // Optional numbers the base layout may lack.
  for (const char* key :
       {"/model", "/chplan", "/gthres", "/dc1224", "/usedDAB", "/css/agcEnabled", "/css/lowlevel",
        "/inputs/enabled", "/inputs/thres", "/bifm/enabled", "/bifm/thres"}) {
    keys.emplace_back(key);
  }
  const std::int64_t changes = pick(rng, 1, 6);
  for (std::int64_t c = 0; c < changes && !keys.empty(); ++c) {
    const std::string& key =
        keys[static_cast<std::size_t>(pick(rng, 0, static_cast<std::int64_t>(keys.size()) - 1))];
    flat[key] = oddInteger(rng, 700);
  }
  Json json = flat.unflatten();
  // Lists of other lengths, optional parts removed, other names.
  static const std::vector<std::string> lists{"/pswUser",       "/pswGlobal",      "/serialNbr",
                                              "/css/inputFreq", "/css/outputFreq", "/css/bandwidth",
                                              "/css/flags",     "/css/agcPower"};
  if (coin(rng)) {
    Json list = Json::array();
    for (std::int64_t n = pick(rng, 0, 5); n > 0; --n) list.push_back(pick(rng, 0, 700));
    json[Json::json_pointer(lists[static_cast<std::size_t>(pick(rng, 0, lists.size() - 1))])] =
        list;
  }
  static const std::vector<std::string> optional{"/barcode", "/chplan",       "/gthres",
                                                 "/dc1224",  "/usedDAB",      "/dab",
                                                 "/aux",     "/css/lowlevel", "/inputs/thres"};
  if (coin(rng))
    json[Json::json_pointer(
        optional[static_cast<std::size_t>(pick(rng, 0, optional.size() - 1))])] = nullptr;
  static const std::vector<std::string> names{"versione2", "versione3", "versione5", "versione7"};
  if (pick(rng, 0, 4) == 0) json["name"] = names[static_cast<std::size_t>(pick(rng, 0, 3))];
  return cfg_version::fromJson(json);
}

std::vector<std::uint8_t> randomImage(const std::vector<std::uint8_t>& valid, std::mt19937& rng) {
  std::vector<std::uint8_t> image;
  switch (pick(rng, 0, 3)) {
    case 0:  // noise of any length
      image.resize(static_cast<std::size_t>(pick(rng, 0, 700)));
      for (auto& b : image) b = static_cast<std::uint8_t>(pick(rng, 0, 255));
      break;
    case 1:  // a real image cut short
      image.assign(valid.begin(),
                   valid.begin() + pick(rng, 0, static_cast<std::int64_t>(valid.size())));
      break;
    default:  // a real image with damaged bytes
      image = valid;
      for (std::int64_t n = pick(rng, 1, 20); n > 0 && !image.empty(); --n) {
        image[static_cast<std::size_t>(pick(rng, 0, static_cast<std::int64_t>(image.size()) - 1))] =
            static_cast<std::uint8_t>(pick(rng, 0, 255));
      }
  }
  return image;
}

// The description with some slot and input values pushed to the edges of int64.
void damageModel(OrvDeviceDsp& d, std::mt19937& rng) {
  if (d.slots.empty() || d.inputs.empty()) return;
  Slot& slot = d.slots[static_cast<std::size_t>(
      pick(rng, 0, static_cast<std::int64_t>(d.slots.size()) - 1))];
  slot.inIndex = oddInteger(rng, 80);
  slot.outIndex = oddInteger(rng, 80);
  slot.bandIndex = oddInteger(rng, 5);
  slot.inNum = oddInteger(rng, 8);
  if (coin(rng)) slot.flags.reset();
  Input& input = d.inputs[static_cast<std::size_t>(
      pick(rng, 0, static_cast<std::int64_t>(d.inputs.size()) - 1))];
  input.att.value = oddInteger(rng, 300);
  if (coin(rng)) input.switchdab.reset();
  if (coin(rng)) d.freqOffset = oddInteger(rng, 1000);
  d.info.psw_usr = oddInteger(rng, 70000);
}

template <typename Step>
void expectOnlyCodecErrors(const std::string& what, Step step) {
  try {
    step();
  } catch (const CodecError&) {
    // the one allowed failure
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": " << typeid(e).name() << ": " << e.what();
  }
}

TEST(CodecFuzz, DecoderAndEncoderFailOnlyWithCodecErrors) {
  const QuietLog quiet;
  const ShippedData& data = shippedData();
  const std::size_t cases = caseCount(1500);
  std::mt19937 rng(20240131);
  for (std::size_t n = 0; n < cases; ++n) {
    const ShippedModel& shipped =
        data.models[static_cast<std::size_t>(pick(rng, 0, data.models.size() - 1))];
    const cfg_version& shippedLayout = data.versions.getVersionFromName(shipped.device.cfgversion);
    const Plan& plan = data.plans->getPlan(pick(rng, 0, 3));
    OrvDeviceDsp valid = shipped.device;
    const std::vector<std::uint8_t> validImage = valid.encodeImage(shippedLayout, plan);

    const cfg_version layout =
        pick(rng, 0, 2) == 0 ? shippedLayout : randomLayout(shippedLayout, rng);
    const std::string what = "case " + std::to_string(n) + " " + shipped.label;

    OrvDeviceDsp device = shipped.device;
    if (coin(rng)) device.setChannelPlans(data.plans);
    const std::vector<std::uint8_t> image = randomImage(validImage, rng);
    expectOnlyCodecErrors(what + " decode",
                          [&] { device.fromBufferToDevice(image, layout, data.plans); });

    OrvDeviceDsp damaged = shipped.device;
    if (coin(rng)) damageModel(damaged, rng);
    expectOnlyCodecErrors(what + " encode", [&] { damaged.encodeImage(layout, plan); });
    // The value form too: encodeImage refuses a renamed layout before the encoder sees it.
    expectOnlyCodecErrors(what + " encode values",
                          [&] { damaged.fromDeviceToBuffer(layout, plan); });
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace ixa
