// The data shipped with the program: layouts, channel plans, catalogues, descriptions and
// flavour pictures. These checks guard the rules the codec and the screens rely on but do not
// test at run time (a shared byte or a missing key would only show as a corrupted device).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "codec/layout_records.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"
#include "utils/json_helper.h"

namespace ixa {
namespace {

// The USB programmer moves 577 bytes: the image of its models ends at 576.
constexpr std::int64_t kUsbEnd = 576;

class ShippedData : public ::testing::Test {
 protected:
  void SetUp() override { setAssetRoot(IXA_TEST_ASSET_ROOT); }
};

// ---- layouts ----

// Every byte a layout gives a meaning to, with the field's name.
std::vector<std::pair<std::string, std::int64_t>> layoutBytes(const cfg_version& v) {
  std::vector<std::pair<std::string, std::int64_t>> out;
  const auto one = [&](const std::string& name, std::optional<std::int64_t> offset) {
    if (offset) out.emplace_back(name, *offset);
  };
  const auto list = [&](const std::string& name,
                        const std::optional<std::vector<std::int64_t>>& offsets,
                        std::int64_t base = 0) {
    if (!offsets) return;
    for (std::size_t i = 0; i < offsets->size(); ++i)
      out.emplace_back(name + "[" + std::to_string(i) + "]", (*offsets)[i] + base);
  };
  const auto inputRecord = [&](const std::string& name, const _cfg_inputs& r, std::int64_t base) {
    one(name + ".enabled", r.enabled ? std::optional(*r.enabled + base) : std::nullopt);
    one(name + ".type", r.type + base);
    one(name + ".lte", r.lte + base);
    one(name + ".thres", r.thres ? std::optional(*r.thres + base) : std::nullopt);
    one(name + ".atten", r.atten + base);
    one(name + ".remsupp", r.remsupp + base);
  };

  one("start", v.start);
  one("model", v.model);
  one("relHW", v.relHW);
  one("relFW", v.relFW);
  one("cfgver", v.cfgver);
  list("bankXref", v.bankXref);
  list("pwmused", v.pwmused);
  list("measoffset", v.measoffset);
  one("preatten", v.preatten);
  list("pswUser", v.pswUser);
  list("pswGlobal", v.pswGlobal);
  list("serialNbr", v.serialNbr);
  if (v.barcode)
    for (std::int64_t i = 0; i < v.barcode->nbytes; ++i)
      one("barcode+" + std::to_string(i), v.barcode->start + i);
  for (std::int64_t k = 0; k < v.inputs.nelements; ++k)
    inputRecord("inputs#" + std::to_string(k), v.inputs, k * v.inputs.nbytes);
  inputRecord("bifm", v.bifm, 0);
  if (v.dab) inputRecord("dab", *v.dab, 0);
  if (v.aux) inputRecord("aux", *v.aux, 0);
  for (std::int64_t k = 0; k < v.output.nelements; ++k) {
    const std::int64_t c = k * v.output.nbytes;
    const std::string r = "output#" + std::to_string(k);
    one(r + ".interstage", v.output.interstage + c);
    one(r + ".slope", v.output.slope + c);
    one(r + ".attenvhf", v.output.attenvhf + c);
  }
  one("chplan", v.chplan);
  one("monitor", v.monitor);
  one("dc1224", v.dc1224);
  one("gthres", v.gthres);
  one("agcspeed", v.agcspeed);
  one("tuningmode", v.tuningmode);
  one("filtershape", v.filtershape);
  one("usedDAB", v.usedDAB);
  for (std::int64_t k = 0; k < v.css.nelements; ++k) {
    const std::int64_t c = k * v.css.nbytes;
    const std::string r = "css#" + std::to_string(k);
    one(r + ".enabled", v.css.enabled + c);
    one(r + ".inputNbr", v.css.inputNbr + c);
    // Version 3 reuses nothing: its one-byte indices are the lists' first entries.
    list(r + ".inputFreq", v.css.inputFreq, c);
    list(r + ".outputFreq", v.css.outputFreq, c);
    list(r + ".bandwidth", v.css.bandwidth, c);
    list(r + ".agcPower", v.css.agcPower, c);
    one(r + ".agcEnabled", v.css.agcEnabled ? std::optional(*v.css.agcEnabled + c) : std::nullopt);
    one(r + ".lowlevel", v.css.lowlevel ? std::optional(*v.css.lowlevel + c) : std::nullopt);
    list(r + ".flags", v.css.flags, c);
  }
  if (v.sat) {
    one("sat.pol", v.sat->pol);
    one("sat.atten", v.sat->atten);
    one("sat.slope", v.sat->slope);
  }
  return out;
}

// Offsets of one multi-byte number: consecutive, low byte first, exactly `width` of them.
void expectRun(const std::string& what, const std::vector<std::int64_t>& offsets,
               std::size_t width) {
  ASSERT_EQ(offsets.size(), width) << what;
  for (std::size_t i = 1; i < offsets.size(); ++i)
    EXPECT_EQ(offsets[i], offsets[0] + static_cast<std::int64_t>(i)) << what;
}

TEST_F(ShippedData, LayoutFileListsTheThreeVersionsWithVersione2First) {
  const auto versions = CFG_versions::getFromJsonAsset();
  std::vector<std::string> names;
  for (const auto& v : versions.versions) names.push_back(v.name);
  EXPECT_EQ(names, (std::vector<std::string>{"versione2", "versione3", "versione5"}));
  const std::vector<std::int64_t> indices{2, 3, 5};
  for (std::size_t i = 0; i < versions.versions.size() && i < indices.size(); ++i) {
    EXPECT_EQ(versions.versions[i].index, indices[i]);
  }
}

TEST_F(ShippedData, EveryLayoutFieldLiesBeforeTheEndMarkerAndNoTwoShareAByte) {
  for (const auto& v : CFG_versions::getFromJsonAsset().versions) {
    SCOPED_TRACE(v.name);
    EXPECT_GT(v.inputs.nbytes, 0);
    EXPECT_GT(v.output.nbytes, 0);
    EXPECT_GT(v.css.nbytes, 0);
    EXPECT_GT(v.css.nelements, 0);
    std::map<std::int64_t, std::string> owner;
    for (const auto& [name, offset] : layoutBytes(v)) {
      EXPECT_GE(offset, 0) << name;
      EXPECT_LT(offset, v.end) << name << " at " << offset << " is not before the end marker";
      const auto [it, fresh] = owner.emplace(offset, name);
      EXPECT_TRUE(fresh) << name << " and " << it->second << " share byte " << offset;
    }
  }
}

TEST_F(ShippedData, EveryLayoutHasTheKeysItsCodecNeeds) {
  for (const auto& v : CFG_versions::getFromJsonAsset().versions) {
    SCOPED_TRACE(v.name);
    expectRun("pswUser", v.pswUser, 2);
    expectRun("pswGlobal", v.pswGlobal, 2);
    expectRun("serialNbr", v.serialNbr, 2);
    if (v.barcode) {
      EXPECT_GE(v.barcode->nbytes, 2);
    }
    if (v.name == "versione2" || v.name == "versione3") {
      EXPECT_TRUE(v.inputs.thres && v.bifm.thres);
      EXPECT_TRUE(v.inputs.enabled && v.bifm.enabled);
      EXPECT_TRUE(v.css.lowlevel);
      // The encoder writes enabled and thres into the DAB and AUX records as well.
      for (const auto* r : {&v.dab, &v.aux}) {
        if (*r) {
          EXPECT_TRUE((*r)->enabled && (*r)->thres);
        }
      }
    }
    if (v.name == "versione2") {
      expectRun("inputFreq", v.css.inputFreq, 4);
      expectRun("outputFreq", v.css.outputFreq, 4);
      expectRun("bandwidth", v.css.bandwidth, 2);
    } else if (v.name == "versione3") {
      EXPECT_FALSE(v.css.inputFreq.empty() || v.css.outputFreq.empty() || v.css.bandwidth.empty());
      ASSERT_TRUE(v.css.agcPower);
      EXPECT_FALSE(v.css.agcPower->empty());
      EXPECT_TRUE(v.css.agcEnabled);
    } else if (v.name == "versione5") {
      EXPECT_TRUE(v.gthres);
      EXPECT_TRUE(v.dc1224);
      ASSERT_TRUE(v.css.flags);
      expectRun("flags", *v.css.flags, 2);
      expectRun("inputFreq", v.css.inputFreq, 4);
      expectRun("outputFreq", v.css.outputFreq, 4);
      expectRun("bandwidth", v.css.bandwidth, 4);
    } else {
      ADD_FAILURE() << "a layout the codec does not know";
    }
  }
}

TEST_F(ShippedData, EveryLayoutKeepsTheFieldsTheNfcAnswerIsReadAt) {
  // The NFC link reads an answer's releases at frame bytes 18 and 19 and the user password at
  // 38-39: image offsets 2, 3 and 22-23 behind the 16-byte header.
  for (const auto& v : CFG_versions::getFromJsonAsset().versions) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(v.relHW, 2);
    EXPECT_EQ(v.relFW, 3);
    EXPECT_EQ(v.pswUser, (std::vector<std::int64_t>{22, 23}));
  }
}

// ---- channel plans ----

TEST_F(ShippedData, ChannelPlansFollowTheNumberingRule) {
  const auto plans = Channel_Plans::getFromJsonAsset();
  ASSERT_GE(plans.plans.size(), 3u);
  for (std::size_t n = 0; n < plans.plans.size(); ++n) {
    const Plan& p = plans.plans[n];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.id, static_cast<std::int64_t>(n));
    EXPECT_EQ(p.vhf.lower, 0);
    EXPECT_LE(p.vhf.lower, p.vhf.upper);
    EXPECT_EQ(p.dab.index, p.vhf.upper + 1);
    EXPECT_EQ(p.uhf.lower, p.dab.index + 1);
    EXPECT_LE(p.uhf.lower, p.uhf.upper);
    EXPECT_GT(p.vhf.freqStep, 0);
    EXPECT_GT(p.uhf.freqStep, 0);
    ASSERT_GE(p.dab.values.size(), 2u);
    EXPECT_LT(p.dab.values[0], p.dab.values[1]);
    EXPECT_TRUE(p.uhf.lower <= p.lte.index5G && p.lte.index5G <= p.lte.index4G &&
                p.lte.index4G <= p.uhf.upper);

    const auto table = p.buildLookUpTable();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(p.uhf.upper + 1));
    for (std::size_t k = 0; k < table.size(); ++k)
      EXPECT_EQ(table[k].chIndex, static_cast<std::int64_t>(k));
    // The decoder finds a channel by its exact centre: the rasters must not meet.
    EXPECT_LT(table[p.vhf.upper].chFreq, table[p.uhf.lower].chFreq);
    // ... and takes a slot as the DAB slot by its bandwidth: no run of up to eight raster
    // channels may be exactly as wide as the DAB band.
    const double dabWidth = p.dab.values[1] - p.dab.values[0];
    for (std::int64_t k = 1; k <= 8; ++k) {
      EXPECT_NE(dabWidth, static_cast<double>(k * p.vhf.freqStep)) << k << " VHF channels";
      EXPECT_NE(dabWidth, static_cast<double>(k * p.uhf.freqStep)) << k << " UHF channels";
    }
  }
}

// ---- catalogues and descriptions ----

struct CatalogueEntry {
  std::string category;
  OrvDevice device;
};

std::vector<CatalogueEntry> readCatalogue(const std::string& path) {
  const Json file = JsonHelper::getJsonFromAssets(path);
  std::vector<CatalogueEntry> out;
  const Json& categories = file.at("categories");
  EXPECT_TRUE(categories.is_array()) << path;
  for (const Json& c : categories) {
    const std::string name = json_read::requireString(c, "name");
    for (const Json& d : c.at("devices")) out.push_back({name, OrvDevice::fromJson(d)});
  }
  return out;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(ShippedData, UsbCatalogueHasUsbModelsAndAHiddenNfcCategory) {
  const auto entries = readCatalogue(IxaUsbDefaults().assetDevicesList);
  std::size_t usbModels = 0;
  bool hiddenCategory = false;
  for (const auto& e : entries) {
    hiddenCategory = hiddenCategory || contains(e.category, "NO NFC");
    if (contains(e.category, "USB") && !contains(e.category, "NO NFC")) {
      EXPECT_EQ(e.device.type, OrvDeviceType::DSPUSB) << e.device.name;
      ++usbModels;
    }
    // A USB model outside a USB category would never be marked attached.
    if (e.device.type == OrvDeviceType::DSPUSB) {
      EXPECT_TRUE(contains(e.category, "USB")) << e.device.name;
      EXPECT_TRUE(e.device.deviceId > 0 && e.device.deviceId <= 0xFFFF)
          << "USB product id " << e.device.deviceId;
    }
  }
  EXPECT_GE(usbModels, 1u);
  EXPECT_TRUE(hiddenCategory);
}

TEST_F(ShippedData, NfcCatalogueHasEveryNfcKind) {
  std::set<OrvDeviceType> kinds;
  for (const auto& e : readCatalogue(DummyDefaults().assetDevicesList)) kinds.insert(e.device.type);
  EXPECT_EQ(kinds, (std::set<OrvDeviceType>{OrvDeviceType::DSPNFC, OrvDeviceType::KMXNFC,
                                            OrvDeviceType::Filter, OrvDeviceType::DSPZEPD}));
}

// Checks one loaded description against its layout and the shipped plans.
void checkDescription(const OrvDeviceDsp& d, const CFG_versions& versions,
                      const Channel_Plans& plans) {
  const auto named = std::find_if(versions.versions.begin(), versions.versions.end(),
                                  [&](const cfg_version& v) { return v.name == d.cfgversion; });
  ASSERT_NE(named, versions.versions.end()) << "unknown layout " << d.cfgversion;
  const cfg_version& v = *named;

  // Every record of the description has its record in the layout and the other way round: a
  // record beyond the layout's would never be read from nor written to the device.
  for (const RecordPairing& pairing : recordPairings(d, v)) {
    EXPECT_TRUE(pairing.pairs()) << pairing.field << ": " << pairing.problem();
  }
  for (std::size_t i = 0; i < d.inputs.size(); ++i)
    EXPECT_EQ(d.inputs[i].id, static_cast<std::int64_t>(i));
  for (std::size_t i = 0; i < d.outputs.size(); ++i)
    EXPECT_EQ(d.outputs[i].id, static_cast<std::int64_t>(i));
  for (std::size_t i = 0; i < d.slots.size(); ++i)
    EXPECT_EQ(d.slots[i].id, static_cast<std::int64_t>(i));
  EXPECT_EQ(d.slotAvailableBands, (std::vector<std::int64_t>{1, 2, 3, 4}));

  // Special inputs and the layout records that hold them.
  EXPECT_NE(d.getInputIndexFromName("FM"), OrvDeviceDsp::kNoInput)
      << "every layout has an FM record";
  for (const auto& in : d.inputs) {
    if (!in.support) continue;
    if (contains(in.name, "DAB")) {
      EXPECT_TRUE(v.dab && v.usedDAB && v.gthres) << in.name;
      EXPECT_TRUE(in.switchdab.has_value()) << in.name;
    }
    if (contains(in.name, "AUX")) {
      EXPECT_TRUE(v.aux && v.gthres) << in.name;
    }
    EXPECT_LT(in.lte.value, static_cast<std::int64_t>(d.extras.lte.availables.size())) << in.name;
  }

  if (v.name == "versione5") {
    EXPECT_TRUE(d.freqOffset.has_value());
    for (const auto& s : d.slots) EXPECT_TRUE(s.flags.has_value()) << "slot " << s.id;
    if (d.extras.remoteDC.support) {
      EXPECT_TRUE(v.dc1224);
    }
  }
  for (const auto& s : d.slots) {
    if (!s.flags) continue;
    // Bit widths of the flags word, and the five bandwidth texts.
    EXPECT_TRUE(0 <= s.flags->bwshift.min && s.flags->bwshift.max <= 4) << "slot " << s.id;
    EXPECT_LE(s.flags->fshift.max, 15);
    EXPECT_LE(s.flags->levshift.max, 15);
  }

  if (d.type == OrvDeviceType::DSPUSB) {
    EXPECT_TRUE(d.supportUBflags.has_value());
    EXPECT_EQ(v.end, kUsbEnd);
    EXPECT_FALSE(d.nfconboard);
  }
  if (d.type == OrvDeviceType::DSPZEPD) {
    ASSERT_TRUE(d.dsqCfgAddress.has_value());
    EXPECT_FALSE(d.dsqCfgAddress->empty());
    EXPECT_EQ(d.dsqCfgAddress->find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
    EXPECT_TRUE(d.nfconboard);
  }

  for (const auto m : d.newLib.slotdab)
    EXPECT_TRUE(m == 255 || (m >= 0 && m < static_cast<std::int64_t>(d.slots.size())))
        << "slotdab " << m;
  EXPECT_LT(d.newLib.inWithDab, static_cast<std::int64_t>(d.inputs.size()));
  if (d.newLib.support && std::any_of(d.newLib.slotdab.begin(), d.newLib.slotdab.end(),
                                      [](auto m) { return m != 255; })) {
    EXPECT_TRUE(d.supportDAB);
  }

  std::vector<std::string> planNames;
  for (const auto& p : plans.plans) planNames.push_back(p.name);
  EXPECT_EQ(d.extras.plans.availables, planNames);
  EXPECT_LT(d.extras.plans.value, static_cast<std::int64_t>(planNames.size()));
  // The slot logic reads LTE choice 1 as 5G on USB models and as 4G on the others.
  ASSERT_GE(d.extras.lte.availables.size(), 3u);
  const bool usb = d.type == OrvDeviceType::DSPUSB;
  EXPECT_EQ(d.extras.lte.availables[1], usb ? "5G" : "4G");
  EXPECT_EQ(d.extras.lte.availables[2], usb ? "4G" : "5G");
  const auto& fir = d.extras.fir.availables;
  EXPECT_NE(std::find(fir.begin(), fir.end(), "AUTO"), fir.end());
  EXPECT_NE(std::find(fir.begin(), fir.end(), "MAN"), fir.end());
  EXPECT_LT(d.extras.remoteDC.value,
            static_cast<std::int64_t>(d.extras.remoteDC.availables.size()));
}

TEST_F(ShippedData, EveryConfigurableCatalogueEntryHasAConsistentDescription) {
  const auto versions = CFG_versions::getFromJsonAsset();
  const auto plans = Channel_Plans::getFromJsonAsset();
  std::set<std::string> layoutsUsed;
  for (const CustomDefaults* flavour : {&IxaUsbDefaults(), &DummyDefaults()}) {
    for (const auto& e : readCatalogue(flavour->assetDevicesList)) {
      if (e.device.type == OrvDeviceType::Filter) continue;
      SCOPED_TRACE(flavour->devicesFolder + "/" + std::to_string(e.device.deviceId));
      const auto d = OrvDevice::getFromJsonAsset(
          "assets/configs/devs/" + std::to_string(e.device.deviceId) + ".json", *flavour);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->name, e.device.name);
      EXPECT_EQ(d->type, e.device.type);
      layoutsUsed.insert(d->cfgversion);
      checkDescription(*d, versions, plans);

      if (d->deviceId == e.device.deviceId) continue;
      // The new-library description 10n of a device that answers as n: it carries n, and n's
      // own description takes exactly the firmware releases that 10n refuses.
      EXPECT_EQ(e.device.deviceId, d->deviceId * 10) << "description id " << d->deviceId;
      EXPECT_TRUE(d->newLib.support);
      const auto old = OrvDevice::getFromJsonAsset(
          "assets/configs/devs/" + std::to_string(d->deviceId) + ".json", *flavour);
      ASSERT_NE(old, nullptr) << "no description " << d->deviceId;
      EXPECT_FALSE(old->newLib.support);
      EXPECT_EQ(old->newLib.fwmin + 1, d->newLib.fwmin);
      EXPECT_EQ(old->cfgversion, d->cfgversion);
    }
  }
  EXPECT_EQ(layoutsUsed, (std::set<std::string>{"versione2", "versione3", "versione5"}));
}

// A model's id is its programmer's USB product id: the attach mark and the transfers look the
// programmer up by the catalogue entry's id, so a USB model's description answers with that id.
// The id's low byte is the model byte of the model's images (the encoder writes it, and a file
// whose model byte is another's is refused as another model's), so no two models may share it.
TEST_F(ShippedData, EveryModelIdIsItsProductIdWithAModelByteOfItsOwn) {
  std::map<std::int64_t, std::set<std::int64_t>> idsByModelByte;
  for (const CustomDefaults* flavour : {&IxaUsbDefaults(), &DummyDefaults()}) {
    for (const auto& e : readCatalogue(flavour->assetDevicesList)) {
      if (e.device.type == OrvDeviceType::Filter) continue;
      SCOPED_TRACE(flavour->devicesFolder + "/" + std::to_string(e.device.deviceId));
      const auto d = OrvDevice::getFromJsonAsset(
          "assets/configs/devs/" + std::to_string(e.device.deviceId) + ".json", *flavour);
      ASSERT_NE(d, nullptr);
      if (e.device.type == OrvDeviceType::DSPUSB) EXPECT_EQ(d->deviceId, e.device.deviceId);
      idsByModelByte[d->deviceId & 0xFF].insert(d->deviceId);
    }
  }
  for (const auto& [modelByte, ids] : idsByModelByte) {
    EXPECT_EQ(ids.size(), 1u) << "model byte " << modelByte << " is shared by " << ids.size()
                              << " models";
  }
}

// ---- pictures ----

TEST_F(ShippedData, EveryFlavourPictureExistsInItsFormat) {
  for (const CustomDefaults* f : {&IxaUsbDefaults(), &DummyDefaults()}) {
    for (const std::string* path :
         {&f->assetLogo, &f->assetDspApproach, &f->assetDspHandOver, &f->assetKmxApproach,
          &f->assetKmxHandOver, &f->assetZepdApproach, &f->assetZepdHandOver, &f->assetZepdWhois,
          &f->assetTestNfc}) {
      if (path->empty()) continue;
      std::ifstream in(assetPath(*path), std::ios::binary);
      ASSERT_TRUE(in) << *path;
      std::string head(8, '\0');
      in.read(head.data(), 8);
      if (path->ends_with(".png")) {
        EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << *path;
      } else if (path->ends_with(".gif")) {
        EXPECT_EQ(head.substr(0, 6), "GIF89a") << *path;
      } else {
        ADD_FAILURE() << "unexpected picture format " << *path;
      }
    }
  }
}

}  // namespace
}  // namespace ixa
