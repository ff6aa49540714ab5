// Decoding: a configuration image into the values of an already loaded device model.
#include <string>

#include "codec/codec_error.h"
#include "codec/device_plan.h"
#include "codec/image_access.h"
#include "codec/layout_key.h"
#include "codec/layout_kind.h"
#include "codec/layout_records.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "orv_device_dsp";

std::string str(std::int64_t v) { return std::to_string(v); }
// Without this overload a bool would print as 1 or 0. With it, an argument of another integer
// type, such as std::size_t, is ambiguous between the two, so such values are cast to std::int64_t
// first.
std::string str(bool v) { return v ? "true" : "false"; }

// Each image byte is one character code (Latin-1); a 0 byte stands for a space.
void appendCharacter(std::string& text, std::uint8_t code) {
  if (code == 0) {
    text += ' ';
  } else if (code < 0x80) {
    text += static_cast<char>(code);
  } else {
    // Codes from 0x80 up become two UTF-8 bytes, the upper two bits in the first and the lower six
    // in the second: 0xE9 gives 0xC3 0xA9.
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The width choice whose bandwidth the encoder writes for a slot starting at `inIndex`: the
// inverse of the encoder's (bandIndex + 1) x channel spacing. Without it a multi-channel slot
// read from a device would be written back one channel wide. 0 when nothing matches.
std::int64_t widthChoiceFromBandwidth(const Plan& plan, std::int64_t inIndex,
                                      std::int64_t bandwidthKHz, std::size_t choices) {
  // The DAB index splits the channel indices: those below it use the VHF step, those above it the
  // UHF step, and the DAB index itself has no width to choose.
  if (inIndex == plan.dab.index) return 0;
  const std::int64_t step = inIndex < plan.dab.index ? plan.vhf.freqStep : plan.uhf.freqStep;
  for (std::size_t j = 0; j < choices; ++j) {
    const auto n = static_cast<std::int64_t>(j) + 1;
    std::int64_t total = 0;
    // The factor 1000 turns the step into the unit of the bandwidth: with a step of 8, a bandwidth
    // of 24000 matches at n = 3 and gives choice 2. Later products would only be larger, so an
    // overflow ends the search.
    if (__builtin_mul_overflow(step, 1000 * n, &total)) break;
    if (total == bandwidthKHz) return static_cast<std::int64_t>(j);
  }
  return 0;
}

// Decodes one image straight into the model, each step writing its own group of values. It keeps
// references to the device, the layout and the plan, so these must outlive it. Nothing is rolled
// back: after a CodecError partway through, the values set before it stay in the model.
class Decoder {
 public:
  Decoder(OrvDeviceDsp& device, std::span<const std::uint8_t> image, const cfg_version& version,
          const Plan& plan, std::vector<LookUpTableElement> table)
      : device_(device),
        in_(image),
        version_(version),
        plan_(plan),
        kind_(layoutKindOf(version)),
        table_(std::move(table)) {}

  void run() {
    // Before any value is set: a model whose records do not pair with the layout's is refused
    // whole rather than half read.
    requireRecordPairing(device_, version_);
    // The order matters from here on. The special inputs come after the array, so that an input
    // held by both ends with the values of its single record, and deviceThreshold comes after both
    // because it compares the thresholds they set.
    identity();
    barcode();
    inputArray();
    specialInputs();
    outputArray();
    extras();
    deviceThreshold();
    remoteSupply();
    slotArray();
  }

 private:
  void identity() {
    Info& info = device_.info;
    info.hw = in_.byte("relHW", version_.relHW);
    info.fw = in_.byte("relFW", version_.relFW);
    info.serial = in_.word16("serialNbr", version_.serialNbr);
    info.psw_gbl = in_.word16("pswGlobal", version_.pswGlobal);
    info.psw_usr = in_.word16("pswUser", version_.pswUser);
    logInfo("HW=" + str(info.hw) + " FW=" + str(info.fw) + " serial=" + str(info.serial), kTag);
    // Low release numbers are only logged; the decoding goes on.
    if (info.hw < 10 || info.fw < 10) logError("HW or FW error", kTag);
  }

  void barcode() {
    if (!version_.barcode) {
      logWarning("barcode not present", kTag);
      return;
    }
    const _cfg_barcode& layout = *version_.barcode;
    // A length of 0 is accepted and gives an empty barcode. A negative one has to be refused here,
    // since the loop below would simply not run and hide it.
    if (layout.nbytes < 0) {
      throw CodecError("barcode.nbytes", std::nullopt, layout.start,
                       "a barcode of " + str(layout.nbytes) + " characters");
    }
    if (layout.nbytes > 0) {
      // The last character decides whether the whole text lies inside the image.
      in_.byte("barcode", movedOffset("barcode", layout.start, layout.nbytes - 1));
    }
    std::string text;
    for (std::int64_t i = 0; i < layout.nbytes; ++i)
      appendCharacter(text, in_.byte("barcode", layout.start + i));
    device_.info.barcode = text;
    logInfo("BARCODE: <" + text + ">", kTag);
  }

  // Type, LTE, attenuation and remote supply of one input record whose offsets are moved by
  // `base`; `prefix` names the record type in errors ("inputs", "bifm", ...).
  void inputRecord(Input& input, const _cfg_inputs& layout, std::int64_t base,
                   const std::string& prefix, std::optional<std::int64_t> record) {
    // Builds the full field name, such as "inputs.atten", so that an error names the record type
    // as well as the key.
    auto at = [&](const char* key, std::int64_t offset) {
      const std::string field = prefix + "." + key;
      return in_.byte(field, movedOffset(field, offset, base, record), record);
    };
    input.setInputTypeIndex(at("type", layout.type));
    input.lte.value = at("lte", layout.lte);
    input.att.value = at("atten", layout.atten);
    // Only the byte 1 reads as on; 0 and all other values read as off.
    input.dc.value = at("remsupp", layout.remsupp) == 1;
  }

  // One byte serves several inputs: those of the array and FM on a V5 layout, and DAB and AUX on
  // every generation. A layout without the key raises a CodecError as soon as one of them needs
  // it.
  std::int64_t globalThreshold() {
    return in_.byte("gthres", neededKey(version_.gthres, "gthres", version_));
  }

  void inputArray() {
    const _cfg_inputs& layout = version_.inputs;
    for (std::int64_t k = 0; k < layout.nelements; ++k) {
      // The index needs no check of its own, because requireRecordPairing has made sure that the
      // model has at least as many inputs as the layout has records.
      Input& input = device_.inputs[static_cast<std::size_t>(k)];
      // An input the model does not support keeps the values it had before decoding.
      if (!input.support) continue;
      const std::int64_t c = recordOffset("inputs", 0, k, layout.nbytes);
      inputRecord(input, layout, c, "inputs", k);
      if (kind_ == LayoutKind::V5) {
        input.thres.value = globalThreshold();
      } else {
        // Every generation but V5, the unknown one included, needs a threshold offset in each
        // input record.
        const std::int64_t thres = neededKey(layout.thres, "inputs.thres", version_);
        input.thres.value = in_.byte("inputs.thres", movedOffset("inputs.thres", thres, c, k), k);
      }
    }
  }

  // The first supported input whose name holds `text`, or nullptr.
  Input* specialInput(std::string_view text) {
    // The name is matched first and support tested afterwards: when the first match is unsupported
    // the result is nullptr, even if a later input of that name is supported.
    const std::int64_t i = device_.getInputIndexFromName(text);
    if (i == OrvDeviceDsp::kNoInput) return nullptr;
    Input& input = device_.inputs[static_cast<std::size_t>(i)];
    return input.support ? &input : nullptr;
  }

  void specialInputs() {
    // A single record is read with base 0 and no record number. When the model has no such
    // supported input the record is passed over, so the layout may lack its optional keys.
    if (Input* fm = specialInput("FM")) {
      inputRecord(*fm, version_.bifm, 0, "bifm", std::nullopt);
      fm->thres.value =
          kind_ == LayoutKind::V5
              ? globalThreshold()
              : in_.byte("bifm.thres", neededKey(version_.bifm.thres, "bifm.thres", version_));
    }
    // A supported DAB input makes three optional layout keys necessary: dab, gthres and usedDAB.
    // The switch is tested before it is written because it is optional in the model too.
    if (Input* dab = specialInput("DAB")) {
      inputRecord(*dab, neededKey(version_.dab, "dab", version_), 0, "dab", std::nullopt);
      dab->thres.value = globalThreshold();
      if (!dab->switchdab) {
        throw CodecError("inputs.switchdab", dab->id, std::nullopt,
                         "the DAB input " + dab->name + " has no DAB switch");
      }
      dab->switchdab->value =
          in_.byte("usedDAB", neededKey(version_.usedDAB, "usedDAB", version_)) == 1;
    }
    if (Input* aux = specialInput("AUX")) {
      inputRecord(*aux, neededKey(version_.aux, "aux", version_), 0, "aux", std::nullopt);
      aux->thres.value = globalThreshold();
    }
  }

  void outputArray() {
    const _cfg_output& layout = version_.output;
    for (std::int64_t k = 0; k < layout.nelements; ++k) {
      // Indexing is covered by the pairing check, which requires equal counts for outputs. Unlike
      // inputs, outputs have no support test, so every record is read.
      Output& output = device_.outputs[static_cast<std::size_t>(k)];
      const std::int64_t c = recordOffset("output", 0, k, layout.nbytes);
      output.att.value = in_.byte("output.interstage",
                                  movedOffset("output.interstage", layout.interstage, c, k), k);
      output.slope.value =
          in_.byte("output.slope", movedOffset("output.slope", layout.slope, c, k), k);
      output.attvhf.value =
          in_.byte("output.attenvhf", movedOffset("output.attenvhf", layout.attenvhf, c, k), k);
    }
  }

  void extras() {
    Extras& extras = device_.extras;
    if (version_.chplan) {
      extras.plans.value = in_.byte("chplan", *version_.chplan);
    } else {
      // The same number that fromBufferToDevice uses to choose the plan when the layout has no
      // such key; the two must stay equal, or the model would name another plan than the one its
      // slots were decoded with.
      extras.plans.value = 0;
      logWarning("chplan not present", kTag);
    }
    extras.monitor.value = in_.byte("monitor", version_.monitor) == 1;
    // Only the value 20 reads as fast; any other byte reads as not fast.
    extras.fastagc.value = in_.byte("agcspeed", version_.agcspeed) == 20;
    extras.autotuning.value = in_.byte("tuningmode", version_.tuningmode);
    extras.fir.value = in_.byte("filtershape", version_.filtershape);
  }

  void deviceThreshold() {
    // Starts at the largest value a byte can hold, which is also the result when no input counts.
    // Unsupported inputs and those of type BAND are left out: thresholds 40 and 25 beside a BAND
    // input at 10 give 25.
    std::int64_t lowest = 255;
    for (const Input& input : device_.inputs) {
      if (input.support && input.type != InputType::BAND && input.thres.value < lowest)
        lowest = input.thres.value;
    }
    device_.extras.threshold.value = lowest;
  }

  void remoteSupply() {
    if (kind_ != LayoutKind::V5) {
      logWarning("remoteDC_1224 not present", kTag);
      return;
    }
    // The dc1224 key is asked for only when the model supports the supply, so a V5 layout without
    // it still decodes for other models.
    if (device_.extras.remoteDC.support) {
      device_.extras.remoteDC.value =
          in_.byte("dc1224", neededKey(version_.dc1224, "dc1224", version_));
    }
  }

  void slotArray() {
    const _cfg_css& layout = version_.css;
    for (std::int64_t k = 0; k < layout.nelements; ++k) {
      const std::int64_t c = recordOffset("css", 0, k, layout.nbytes);
      const std::int64_t n =
          in_.byte("css.inputNbr", movedOffset("css.inputNbr", layout.inputNbr, c, k), k);
      // The input number doubles as the in-use mark: in a model with 6 inputs, 0 to 5 name an
      // input and 6 to 255 mean an unused record. Its slot is then left as it was, the enable
      // value included.
      if (n >= static_cast<std::int64_t>(device_.inputs.size())) continue;  // record not in use
      Slot& slot = device_.slots[static_cast<std::size_t>(k)];
      slot.inNum = n;
      // V3 is absent here because slotV3 derives the enable state from the channel bytes.
      if (kind_ == LayoutKind::V2 || kind_ == LayoutKind::V5) {
        slot.enable =
            in_.byte("css.enabled", movedOffset("css.enabled", layout.enabled, c, k), k) == 1;
      } else if (kind_ == LayoutKind::Unknown) {
        logPrint("Slot " + str(k) + ": <enable> value not managed", kTag);
      }
      // For an unknown generation the slot gets its input number only, and its frequencies and
      // width stay as they were.
      switch (kind_) {
        case LayoutKind::V2:
          slotV2(slot, c, k);
          break;
        case LayoutKind::V3:
          slotV3(slot, c, k);
          break;
        case LayoutKind::V5:
          slotV5(slot, c, k);
          break;
        case LayoutKind::Unknown:
          logPrint("Slot " + str(k) + ": <inputFreq>,<outputFreq>,<bandwidth> not managed", kTag);
          break;
      }
      logPrint(slotLine(slot, k), kTag);
    }
  }

  // Frequencies take 4 bytes and the bandwidth 2. The width choice is worked out last, because
  // widthChoiceFromBandwidth picks the channel step from slot.inIndex, which the input frequency
  // must settle first.
  void slotV2(Slot& slot, std::int64_t c, std::int64_t k) {
    const _cfg_css& layout = version_.css;
    const std::int64_t freqIn = in_.signedRun("css.inputFreq", layout.inputFreq, c, 4, k);
    const std::int64_t freqOut = in_.signedRun("css.outputFreq", layout.outputFreq, c, 4, k);
    const std::int64_t bandwidth = in_.signedRun("css.bandwidth", layout.bandwidth, c, 2, k);
    slot.bandIndex = 0;
    slot.setFreqInputIndex(plan_, table_, freqIn, bandwidth, device_.slotAvailableBands);
    slot.setFreqOutputIndex(plan_, table_, freqOut, bandwidth, device_.slotAvailableBands);
    slot.bandIndex =
        widthChoiceFromBandwidth(plan_, slot.inIndex, bandwidth, device_.slotAvailableBands.size());
  }

  void slotV3(Slot& slot, std::int64_t c, std::int64_t k) {
    const _cfg_css& layout = version_.css;
    auto first = [&](const char* field, const std::vector<std::int64_t>& offsets) {
      // front() on an empty list would be undefined behaviour, so a layout without an offset is
      // reported instead. V3 uses only the first offset of each list.
      if (offsets.empty()) throw CodecError(field, k, std::nullopt, "the layout lists no offset");
      return in_.byte(field, movedOffset(field, offsets.front(), c, k), k);
    };
    // 255 in either channel byte marks a slot that is not in use.
    slot.inIndex = first("css.inputFreq", layout.inputFreq);
    slot.enable = slot.inIndex != 255;
    // The mark 255 is not kept as a channel index. An input byte of 255 with an output byte of 12
    // gives a disabled slot with inIndex 0 and outIndex 12.
    if (!slot.enable) slot.inIndex = 0;
    slot.outIndex = first("css.outputFreq", layout.outputFreq);
    if (slot.outIndex == 255) {
      slot.enable = false;
      slot.outIndex = 0;
    }
    // The width is in the low four bits: a byte of 0x23 gives 3. The byte is read even when the
    // new library forces the choice to 0, so its offset must be valid either way.
    const std::int64_t width = first("css.bandwidth", layout.bandwidth) & 0x0F;
    slot.bandIndex = device_.newLib.support ? 0 : width;
  }

  void slotV5(Slot& slot, std::int64_t c, std::int64_t k) {
    const _cfg_css& layout = version_.css;
    // Here the bandwidth takes 4 bytes. The two frequency lookups get it as stored, and only the
    // width search adds the correction: with a step of 8 and a freqOffset of 200, a stored 15800
    // becomes 16000 and gives choice 1.
    const std::int64_t bandwidth = in_.signedRun("css.bandwidth", layout.bandwidth, c, 4, k);
    slot.bandIndex = 0;
    const std::int64_t freqIn = in_.signedRun("css.inputFreq", layout.inputFreq, c, 4, k);
    slot.setFreqInputIndex(plan_, table_, freqIn, bandwidth, device_.slotAvailableBands);
    const std::int64_t freqOut = in_.signedRun("css.outputFreq", layout.outputFreq, c, 4, k);
    slot.setFreqOutputIndex(plan_, table_, freqOut, bandwidth, device_.slotAvailableBands);
    // The encoder wrote the bandwidth less the model's correction; add it back to find the width.
    slot.bandIndex =
        widthChoiceFromBandwidth(plan_, slot.inIndex, bandwidth + device_.freqOffset.value_or(0),
                                 device_.slotAvailableBands.size());
    // The layout must have the flags key only when the model's slot has flags.
    if (slot.flags) {
      const std::int64_t w =
          in_.word16("css.flags", neededKey(layout.flags, "css.flags", version_), c, k);
      // Three values share the word: bits 0 to 3, 4 to 6 and 7 to 10, with the higher bits
      // ignored. A word of 0x01A5 gives levshift 5, bwshift 2 and fshift 3.
      slot.flags->levshift.value = w & 0x0F;
      slot.flags->bwshift.value = (w >> 4) & 0x07;
      slot.flags->fshift.value = (w >> 7) & 0x0F;
    }
  }

  static std::string slotLine(const Slot& slot, std::int64_t k) {
    std::string line = "Slot " + str(k) + ": enable=" + str(slot.enable) +
                       " inNum=" + str(slot.inNum) + " inIndex=" + str(slot.inIndex) +
                       " outIndex=" + str(slot.outIndex) + " bandIndex=" + str(slot.bandIndex);
    if (slot.flags) {
      line += " levshift=" + str(slot.flags->levshift.value) +
              " bwshift=" + str(slot.flags->bwshift.value) +
              " fshift=" + str(slot.flags->fshift.value);
    }
    return line;
  }

  OrvDeviceDsp& device_;
  ImageReader in_;
  const cfg_version& version_;
  const Plan& plan_;
  LayoutKind kind_;
  std::vector<LookUpTableElement> table_;
};

// Slots reserved for DAB are put on the DAB index when the new library runs and the DAB
// switch is on. Any failure here only means the model has no DAB support to apply.
void remapDabSlots(OrvDeviceDsp& device, const Channel_Plans* loadPlans) {
  // Must run after the Decoder, which sets the switch this reads and whose slot values it
  // replaces. The exceptions thrown below go no further than the catch at the end, so a failure
  // here leaves the decoded image standing.
  try {
    std::optional<std::size_t> withSwitch;
    for (std::size_t i = 0; i < device.inputs.size(); ++i) {
      // Only the first input with a switch is consulted.
      if (device.inputs[i].switchdab) {
        withSwitch = i;
        break;
      }
    }
    if (!withSwitch)
      throw CodecError("inputs.switchdab", std::nullopt, std::nullopt, "no input has a DAB switch");
    const Input::_SwitchDab& dabSwitch = *device.inputs[*withSwitch].switchdab;
    logInfo("Input with switch DAB is " + str(static_cast<std::int64_t>(*withSwitch)) + " (value=" +
                str(dabSwitch.value) + ") but input with DAB is " + str(device.newLib.inWithDab),
            kTag);
    if (!device.newLib.support || !dabSwitch.value) return;
    const Plan* plan = currentPlan(device, loadPlans);
    if (plan == nullptr)
      throw CodecError("channelPlans", std::nullopt, std::nullopt,
                       "no channel plans to re-map with");
    for (const std::int64_t m : device.newLib.slotdab) {
      // 255 marks an empty entry of the list. Any other number must be a slot of the model; one
      // that is not ends the re-mapping, while slots already handled keep their new values.
      if (m == 255) continue;
      if (m < 0 || m >= static_cast<std::int64_t>(device.slots.size())) {
        throw CodecError("newLib.slotdab", m, std::nullopt, "no such slot in the model");
      }
      Slot& slot = device.slots[static_cast<std::size_t>(m)];
      slot.inIndex = plan->dab.index;
      // The slot is switched on whatever the image said, and its input and output both become the
      // DAB index.
      slot.enable = true;
      slot.inNum = device.newLib.inWithDab;
      slot.outIndex = slot.inIndex;
      logPrint("REMAP Slot " + str(m) + ": inIndex=" + str(slot.inIndex) +
                   " outIndex=" + str(slot.outIndex) + " inNum=" + str(slot.inNum),
               kTag);
    }
  } catch (const std::exception&) {
    logError("SupportDAB not present", kTag);
  }
}

// The decoding with a plan already chosen: slot frequencies become channel indices of `plan`.
// Kept here, behind the one public entry, so that no caller can decode with another plan than
// the one the image names.
void decodeWithPlan(OrvDeviceDsp& device, std::optional<std::span<const std::uint8_t>> image,
                    const cfg_version& version, const Plan& plan, const Channel_Plans* loadPlans) {
  std::vector<LookUpTableElement> table;
  try {
    // The table is built before the image is looked at, so a plan with bad DAB values raises a
    // CodecError even when there is no image.
    table = plan.buildLookUpTable();
  } catch (const std::out_of_range& e) {
    throw CodecError("plan.dab.values", std::nullopt, std::nullopt, e.what());
  }
  // Without an image the model is left untouched and no exception is thrown.
  if (!image) {
    logError("fromBufferToDevice has null parameters", kTag);
    return;
  }
  logNewLib(device.newLib.support ? "fromBufferToDevice -> NEW LIB SUPPORTED"
                                  : "fromBufferToDevice -> NEW LIB NOT SUPPORTED",
            kTag);
  const LayoutKind kind = layoutKindOf(version);
  // An unknown generation is logged as an error but still decoded, as far as its layout's keys
  // allow.
  if (kind == LayoutKind::Unknown) {
    logError(layoutBanner(kind), kTag);
  } else {
    logInfo(layoutBanner(kind), kTag);
  }
  Decoder(device, *image, version, plan, std::move(table)).run();
  remapDabSlots(device, loadPlans);
}

}  // namespace

void OrvDeviceDsp::fromBufferToDevice(std::optional<std::span<const std::uint8_t>> image,
                                      const cfg_version& version,
                                      std::shared_ptr<const Channel_Plans> plans) {
  // Checked first because the plan is needed in any case, even without an image. The shared
  // pointer is held by value, which keeps the plans alive until the decoding ends.
  if (!plans || plans->plans.empty())
    throw CodecError("channelPlans", std::nullopt, std::nullopt, "no channel plans to decode with");
  // An offset outside the image picks the first plan here; the decoding itself then reports it.
  std::int64_t number = 0;
  if (image && version.chplan && *version.chplan >= 0 &&
      static_cast<std::uint64_t>(*version.chplan) < image->size()) {
    // The plan number is read ahead of the decoding because slot frequencies can only become
    // channel indices with the plan at hand. Without an image or a chplan key it stays 0.
    number = (*image)[static_cast<std::size_t>(*version.chplan)];
  }
  decodeWithPlan(*this, image, version, plans->getPlan(number), plans.get());
}

}  // namespace ixa
