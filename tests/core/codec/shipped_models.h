#pragma once
// The shipped descriptions, layouts and channel plans, read from the source tree, and a
// random variation of a model's values within what its layout can store.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codec/layout_kind.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"

namespace ixa::codec_test {

struct ShippedModel {
  std::string label;  // "ixa/4410"
  OrvDeviceDsp device;
};

struct ShippedData {
  std::vector<ShippedModel> models;
  CFG_versions versions;
  std::shared_ptr<const Channel_Plans> plans;
};

// Every description of both flavours' folders (Filter types excepted), read once.
inline const ShippedData& shippedData() {
  static const ShippedData data = [] {
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    ShippedData d;
    d.versions = CFG_versions::getFromJsonAsset();
    d.plans = std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset());
    for (const CustomDefaults* flavour : {&IxaUsbDefaults(), &DummyDefaults()}) {
      const auto folder = std::filesystem::path(IXA_TEST_ASSET_ROOT) / "assets/configs/devs" /
                          flavour->devicesFolder;
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        const std::string id = file.stem().string();
        if (auto device =
                OrvDevice::getFromJsonAsset("assets/configs/devs/" + id + ".json", *flavour)) {
          d.models.push_back({flavour->devicesFolder + "/" + id, *device});
        }
      }
    }
    return d;
  }();
  return data;
}

inline std::int64_t pick(std::mt19937& rng, std::int64_t low, std::int64_t high) {
  return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
}

inline bool coin(std::mt19937& rng) { return pick(rng, 0, 1) == 1; }

// Random values everywhere the layout keeps one, in the ranges it can hold. Slot channels
// are real channels of the plan the model then selects; a DAB slot converts DAB to DAB (the
// only DAB slot the image can tell); version 2's two-byte bandwidth cannot hold the DAB band.
inline void varyModel(OrvDeviceDsp& d, const cfg_version& version, const Channel_Plans& plans,
                      std::mt19937& rng) {
  const LayoutKind kind = layoutKindOf(version);
  d.info.hw = pick(rng, 0, 255);
  d.info.fw = pick(rng, 0, 255);
  d.info.serial = pick(rng, 0, 65535);
  d.info.psw_gbl = pick(rng, 0, 65535);
  d.info.psw_usr = pick(rng, 0, 65535);
  if (version.barcode) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- ";
    d.info.barcode.clear();
    const std::int64_t length =
        pick(rng, 0, std::max<std::int64_t>(version.barcode->nbytes - 1, 0));
    for (std::int64_t i = 0; i < length; ++i)
      d.info.barcode += alphabet[pick(rng, 0, alphabet.size() - 1)];
  }
  for (Input& input : d.inputs) {
    input.type = static_cast<InputType>(pick(rng, 0, 5));
    input.lte.value = pick(rng, 0, 255);
    input.thres.value = pick(rng, 0, 255);
    input.att.value = pick(rng, 0, 255);
    input.dc.value = coin(rng);
    if (input.switchdab) input.switchdab->value = coin(rng);
  }
  for (Output& output : d.outputs) {
    output.att.value = pick(rng, 0, 255);
    output.slope.value = pick(rng, 0, 255);
    output.attvhf.value = pick(rng, 0, 255);
  }
  d.extras.monitor.value = coin(rng);
  d.extras.fastagc.value = coin(rng);
  d.extras.autotuning.value = pick(rng, 0, 255);
  d.extras.fir.value = pick(rng, 0, 255);
  d.extras.remoteDC.value = pick(rng, 0, 255);
  // One past the list as well: the first plan stands in for it.
  d.extras.plans.value = pick(rng, 0, static_cast<std::int64_t>(plans.plans.size()));
  const Plan& plan = plans.getPlan(d.extras.plans.value);
  for (Slot& slot : d.slots) {
    slot.enable = coin(rng);
    // A record not in use (input number beyond the inputs) now and then; version 2 needs the
    // slot's input to find its frequency, so it never has one.
    const bool unused = kind != LayoutKind::V2 && pick(rng, 0, 9) == 0;
    slot.inNum = unused ? 200 : pick(rng, 0, static_cast<std::int64_t>(d.inputs.size()) - 1);
    if (kind == LayoutKind::V3) {
      slot.inIndex = pick(rng, 0, 254);
      slot.outIndex = pick(rng, 0, 254);
      slot.bandIndex = pick(rng, 0, 15);
    } else {
      auto channel = [&] {
        std::int64_t c = pick(rng, 0, plan.uhf.upper);
        while (kind == LayoutKind::V2 && c == plan.dab.index) c = pick(rng, 0, plan.uhf.upper);
        return c;
      };
      slot.inIndex = channel();
      slot.outIndex = channel();
      if (slot.inIndex == plan.dab.index || slot.outIndex == plan.dab.index)
        slot.inIndex = slot.outIndex = plan.dab.index;
      slot.bandIndex = pick(rng, 0, 3);
    }
    if (slot.flags) {
      slot.flags->levshift.value = pick(rng, 0, 15);
      slot.flags->bwshift.value = pick(rng, 0, 7);
      slot.flags->fshift.value = pick(rng, 0, 15);
    }
  }
}

}  // namespace ixa::codec_test
