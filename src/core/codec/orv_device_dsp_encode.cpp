// Encoding: the device model into a configuration image, built from scratch.
#include <cmath>
#include <string>

#include "codec/codec_error.h"
#include "codec/image_access.h"
#include "codec/image_marker.h"
#include "codec/layout_key.h"
#include "codec/layout_kind.h"
#include "codec/layout_records.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

// Turns the device model into a configuration image whose byte positions come from a cfg_version
// layout. encodeImage checks the layout against the model and narrows the values to bytes;
// fromDeviceToBuffer picks the layout kind and runs a one-shot Encoder. The Encoder fills one
// shared writer part by part, from the core fields through inputs, outputs and extras to the
// slots, and places the end marker last. A CodecError in the barcode, the inputs or an optional
// extra is logged and the work goes on, while one in the core, output or slot parts leaves run()
// and no image results. The slots are where the layout kinds differ most: V2 and V5 store
// frequencies in kHz, V3 stores channel indexes.
constexpr std::string_view kTag = "orv_device_dsp";
// The two values the agcspeed byte can take; extras() chooses between them by the fastagc setting.
constexpr std::int64_t kAgcFast = 20;
constexpr std::int64_t kAgcNormal = 29;

std::string str(std::int64_t v) { return std::to_string(v); }

// The character codes of a text the model holds as UTF-8; a byte that starts no valid
// sequence stands for itself.
std::vector<std::int64_t> characterCodes(const std::string& text) {
  std::vector<std::int64_t> codes;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the sequence length. A continuation byte (0x80 to 0xBF)
    // or a lead of 0xF8 and above matches no pattern and gets 0, which makes it invalid below.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // The size test comes before the loop reads text[i + k], so a sequence cut off by the end of
    // the text is treated as invalid and nothing past the end is read.
    bool valid = length > 0 && i + length <= text.size();
    // The mask keeps the payload bits of the lead byte. For length 0 the last arm runs too, but
    // its result goes unused because valid is already false.
    std::int64_t code = length == 1   ? lead
                        : length == 2 ? (lead & 0x1F)
                        : length == 3 ? (lead & 0x0F)
                                      : (lead & 0x07);
    // Each continuation byte adds six bits. For 0xC3 0xA9 the lead gives 3, and (3 << 6) | 0x29
    // makes 233. The loop stops at the first byte that is not a continuation.
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // On failure just the lead is consumed, so the bytes after it are looked at afresh and may
    // start a valid sequence of their own.
    if (!valid) {
      codes.push_back(lead);
      ++i;
    } else {
      codes.push_back(code);
      i += length;
    }
  }
  return codes;
}

// MHz to whole kHz, truncated toward zero.
std::int64_t toKHz(double mhz, const char* field, std::int64_t record) {
  const double khz = std::trunc(mhz * 1000);
  // Casting a double outside the int64 range is undefined behaviour, so NaN, infinities and large
  // values are refused first. The limit of 9.2e18 sits slightly below 2^63, which is about
  // 9.22e18.
  if (!std::isfinite(khz) || khz >= 9.2e18 || khz <= -9.2e18) {
    throw CodecError(field, record, std::nullopt,
                     "the frequency does not fit a whole number of kHz");
  }
  return static_cast<std::int64_t>(khz);
}

// Builds one image. It keeps references to the device, the version and the plan, so all three must
// outlive it, and the device is not const because slotV5 changes an input's type. The parts share
// out_ and write straight into it; nothing here undoes bytes written before a failure.
class Encoder {
 public:
  Encoder(OrvDeviceDsp& device, const cfg_version& version, const Plan& plan, LayoutKind kind)
      : device_(device), version_(version), plan_(plan), kind_(kind), out_(version.end) {}

  // Callable on a temporary or moved Encoder only, since it gives away the contents of out_ at the
  // end. The pairing check has to come first: outputArray and slotArray index the model's vectors
  // by the layout's record counts without testing the sizes themselves.
  std::vector<std::int64_t> run() && {
    // Input records without their input are logged one by one and the image made; any other
    // record without its partner, or a model record beyond the layout's, makes no image.
    requireRecordPairing(device_, version_, true);
    core();
    barcode();
    inputArray();
    specialInputs();
    outputArray();
    extras();
    slotArray();
    out_.byte("end", version_.end, kImageMarker);
    return std::move(out_).take();
  }

 private:
  // The name of each part of the image is logged at error level, and that is no mistake to
  // mend: the red line is the marker a reader (and every log the field sends back) looks for
  // between the part's diagnostics.
  static void section(std::string_view name) { logError(name, kTag); }

  void core() {
    section("CORE");
    const Info& info = device_.info;
    out_.byte("start", version_.start, kImageMarker);
    // The model offset is optional, unlike the other core offsets. The empty case is tested before
    // the value is read, and an offset outside the image is logged and skipped instead of ending
    // the encoding.
    if (!version_.model || *version_.model < 0 || *version_.model >= out_.size()) {
      // "preset" (for "present") is the log's own wording, as in the barcode lines below.
      logWarning("model not preset", kTag);
    } else {
      // The model number byte is the low byte of deviceId by design: no warning for it.
      out_.byte("model", *version_.model, device_.deviceId & 0xFF);
    }
    out_.byte("relHW", version_.relHW, info.hw);
    out_.byte("relFW", version_.relFW, info.fw);
    out_.byte("cfgver", version_.cfgver, version_.index);
    out_.littleEndian("pswUser", version_.pswUser, 0, info.psw_usr, std::nullopt, true);
    out_.littleEndian("pswGlobal", version_.pswGlobal, 0, info.psw_gbl, std::nullopt, true);
    out_.littleEndian("serialNbr", version_.serialNbr, 0, info.serial);
    logPrint("CORE -> hw=" + str(info.hw) + " fw=" + str(info.fw) +
                 " cfgver=" + str(version_.index) + " serial=" + str(info.serial) +
                 " (passwords written, not shown)",
             kTag);
  }

  void barcode() {
    if (!version_.barcode) {
      logWarning("barcode not preset", kTag);
      return;
    }
    const _cfg_barcode& layout = *version_.barcode;
    // Converted to character codes so that one character takes one position, however many UTF-8
    // bytes the model uses for it.
    const std::vector<std::int64_t> codes = characterCodes(device_.info.barcode);
    try {
      // The last position stays 0: the device reads it as the end of the text.
      for (std::int64_t i = 0; i + 1 < layout.nbytes; ++i) {
        // A text shorter than the field ends the part with the warning, but the characters already
        // written stay. With nbytes 10 there are 9 usable positions: a text of 4 writes positions
        // 0 to 3 and then warns, and one of 12 loses its last 3 characters without a warning.
        if (i >= static_cast<std::int64_t>(codes.size())) {
          logWarning("barcode not preset", kTag);
          return;
        }
        out_.byte("barcode", movedOffset("barcode", layout.start, i),
                  codes[static_cast<std::size_t>(i)]);
      }
    } catch (const CodecError& e) {
      logWarning("barcode not preset", kTag);
      logPrint(e.what(), kTag);
    }
  }

  // The fields of one input record at its offsets moved by `base`; an offset at or beyond
  // `end` is one this layout does not have.
  void inputRecord(const Input& input, const _cfg_inputs& layout, std::int64_t base,
                   const std::string& prefix, std::optional<std::int64_t> record) {
    // Shared by the input array and the FM, AUX and DAB records; the prefix serves for the field
    // names in errors and for the log line.
    auto put = [&](const char* key, std::int64_t offset, std::int64_t value) {
      // The test uses the layout's offset before base is added, so a field is present or absent
      // for all records of the array alike.
      if (offset >= version_.end) return;
      const std::string field = prefix + "." + key;
      out_.byte(field, movedOffset(field, offset, base, record), value, record);
    };
    // V5 records have no enabled or thres field, so neededKey is not even asked for those two keys
    // there.
    const bool perRecordFields = kind_ != LayoutKind::V5;
    if (perRecordFields)
      put("enabled", neededKey(layout.enabled, prefix + ".enabled", version_),
          input.support ? 1 : 0);
    put("type", layout.type, input.getInputTypeIndex());
    put("lte", layout.lte, input.lte.value);
    if (perRecordFields)
      put("thres", neededKey(layout.thres, prefix + ".thres", version_), input.thres.value);
    put("atten", layout.atten, input.att.value);
    put("remsupp", layout.remsupp, input.dc.value ? 1 : 0);
    logPrint(prefix + " -> " + input.name + ": type=" + str(input.getInputTypeIndex()) +
                 " lte=" + str(input.lte.value) + " thres=" + str(input.thres.value) +
                 " att=" + str(input.att.value) + " dc=" + str(input.dc.value ? 1 : 0),
             kTag);
  }

  void inputArray() {
    section("INPUTS");
    const _cfg_inputs& layout = version_.inputs;
    // The layout's record count drives the loop, not the number of inputs in the model.
    for (std::int64_t i = 0; i < layout.nelements; ++i) {
      const bool inModel = i < static_cast<std::int64_t>(device_.inputs.size());
      // The try block is inside the loop so that one failing input costs its own record only and
      // the next one is still encoded.
      try {
        // Thrown inside the try so that a missing input goes through the same logging as a failed
        // write. With 8 records and 3 inputs, records 0 to 2 are written, record 3 is logged and
        // the loop ends.
        if (!inModel)
          throw CodecError("inputs", i, std::nullopt, "the model has no input " + str(i));
        inputRecord(device_.inputs[static_cast<std::size_t>(i)], layout,
                    recordOffset("inputs", 0, i, layout.nbytes), "inputs", i);
      } catch (const CodecError& e) {
        logError("something went wrong with input " + str(i), kTag);
        logPrint(e.what(), kTag);
        // Every later record lacks its input as well; one line says it.
        if (!inModel) break;
      }
    }
  }

  // Looks an input up by name and returns null when there is none. The pointer goes into
  // device_.inputs, so it holds only while that vector is not resized.
  const Input* namedInput(std::string_view text) const {
    const std::int64_t i = device_.getInputIndexFromName(text);
    return i == OrvDeviceDsp::kNoInput ? nullptr : &device_.inputs[static_cast<std::size_t>(i)];
  }

  // Writes the FM, AUX and DAB inputs a second time, into records of their own. Those offsets are
  // used as they stand, hence the base of 0 and no record number. A model without such an input
  // writes nothing and logs nothing.
  void specialInputs() {
    if (const Input* fm = namedInput("FM")) {
      guarded("no fm", [&] { inputRecord(*fm, version_.bifm, 0, "bifm", std::nullopt); });
    }
    if (const Input* aux = namedInput("AUX")) {
      // The key is looked up inside the lambda so that a CodecError from the lookup is also caught
      // by guarded and becomes the warning.
      guarded("no aux", [&] {
        inputRecord(*aux, neededKey(version_.aux, "aux", version_), 0, "aux", std::nullopt);
      });
    }
    if (const Input* dab = namedInput("DAB")) {
      // The record is written before the switch is examined, so a DAB input without a switch still
      // gets its record and loses only the usedDAB byte.
      guarded("no dab", [&] {
        inputRecord(*dab, neededKey(version_.dab, "dab", version_), 0, "dab", std::nullopt);
        // The decoder reads the switch in every layout, so every layout gets it written.
        if (!dab->switchdab) {
          throw CodecError("inputs.switchdab", dab->id, std::nullopt,
                           "the DAB input " + dab->name + " has no DAB switch");
        }
        out_.byte("usedDAB", neededKey(version_.usedDAB, "usedDAB", version_),
                  dab->switchdab->value ? 1 : 0);
      });
    }
  }

  // Runs the step at once and turns a CodecError into a warning plus its message. Other exception
  // types pass through and end the encoding.
  template <typename Step>
  void guarded(std::string_view warning, Step step) {
    try {
      step();
    } catch (const CodecError& e) {
      logWarning(warning, kTag);
      logPrint(e.what(), kTag);
    }
  }

  // Unlike the inputs, nothing is caught here: a CodecError for one output ends the whole
  // encoding.
  void outputArray() {
    section("OUTPUT");
    const _cfg_output& layout = version_.output;
    for (std::int64_t i = 0; i < layout.nelements; ++i) {
      const Output& output = device_.outputs[static_cast<std::size_t>(i)];
      const std::int64_t base = recordOffset("output", 0, i, layout.nbytes);
      out_.byte("output.interstage", movedOffset("output.interstage", layout.interstage, base, i),
                output.att.value, i);
      out_.byte("output.slope", movedOffset("output.slope", layout.slope, base, i),
                output.slope.value, i);
      out_.byte("output.attenvhf", movedOffset("output.attenvhf", layout.attenvhf, base, i),
                output.attvhf.value, i);
      logPrint("output -> " + output.name + ": att=" + str(output.att.value) +
                   " slope=" + str(output.slope.value) + " attvhf=" + str(output.attvhf.value),
               kTag);
    }
  }

  // An extra that not every layout has: absent, or not writable, it is logged and skipped.
  void optionalExtra(const char* field, const std::optional<std::int64_t>& offset, bool available,
                     std::int64_t value, const char* warning) {
    // A missing offset and a failed write end in the same warning; in the second case guarded logs
    // the error's message as well.
    if (!offset || !available) {
      logWarning(warning, kTag);
      return;
    }
    guarded(warning, [&] { out_.byte(field, *offset, value); });
  }

  void extras() {
    section("EXTRAS");
    const Extras& extras = device_.extras;
    out_.byte("monitor", version_.monitor, extras.monitor.value ? 1 : 0);
    out_.byte("agcspeed", version_.agcspeed, extras.fastagc.value ? kAgcFast : kAgcNormal);
    out_.byte("tuningmode", version_.tuningmode, extras.autotuning.value);
    out_.byte("filtershape", version_.filtershape, extras.fir.value);
    optionalExtra("dc1224", version_.dc1224, true, extras.remoteDC.value, "dc1224 not present");
    // front() on an empty vector is undefined, so the flag guards the read below. The 0 passed in
    // its place is not written, because optionalExtra stops when available is false. The gthres
    // byte takes the threshold of the first input.
    const bool hasInput = !device_.inputs.empty();
    optionalExtra("gthres", version_.gthres, hasInput,
                  hasInput ? device_.inputs.front().thres.value : 0, "gthres not present");
    optionalExtra("chplan", version_.chplan, true, extras.plans.value, "chplan not present");
    logPrint("extras -> monitor=" + str(extras.monitor.value ? 1 : 0) +
                 " fastagc=" + str(extras.fastagc.value ? 1 : 0) +
                 " autotuning=" + str(extras.autotuning.value) + " fir=" + str(extras.fir.value) +
                 " remoteDC=" + str(extras.remoteDC.value) + " plan=" + str(extras.plans.value),
             kTag);
  }

  // Bandwidth of a slot in kHz: its channels' width on its side of the DAB index, or the
  // whole DAB band.
  std::int64_t slotBandwidthKHz(const Slot& slot, std::int64_t record) const {
    double mhz = 0;
    // bandIndex counts from 0, so 0 means one channel. With a uhf.freqStep of 8, a bandIndex of 2
    // above the DAB index gives 3 channels, 24 MHz, and so 24000 kHz. The cast comes before the
    // addition, which keeps the sum out of integer arithmetic.
    const double channels = static_cast<double>(slot.bandIndex) + 1;
    if (slot.inIndex < plan_.dab.index) {
      mhz = static_cast<double>(plan_.vhf.freqStep) * channels;
    } else if (slot.inIndex > plan_.dab.index) {
      mhz = static_cast<double>(plan_.uhf.freqStep) * channels;
    } else {
      // At the DAB index itself the slot's bandIndex plays no part.
      mhz = Slot::getFrequencyMHz(plan_, InputType::UNDEFINED, plan_.dab.index);
    }
    return toKHz(mhz, "css.bandwidth", record);
  }

  // Writes the fields common to the layout kinds, then hands the slot and its record offset to the
  // method for the kind in use. Errors are not caught, so one slot that cannot be encoded means no
  // image.
  void slotArray() {
    section("CSS");
    const _cfg_css& layout = version_.css;
    for (std::int64_t i = 0; i < layout.nelements; ++i) {
      const Slot& slot = device_.slots[static_cast<std::size_t>(i)];
      const std::int64_t idx = recordOffset("css", 0, i, layout.nbytes);
      // An offset at or beyond the end means the layout has no such byte, the same convention
      // inputRecord follows.
      if (layout.enabled < version_.end) {
        out_.byte("css.enabled", movedOffset("css.enabled", layout.enabled, idx, i),
                  slot.enable ? 1 : 0, i);
      }
      out_.byte("css.inputNbr", movedOffset("css.inputNbr", layout.inputNbr, idx, i), slot.inNum,
                i);
      switch (kind_) {
        case LayoutKind::V2:
          slotV2(slot, idx, i);
          break;
        case LayoutKind::V3:
          slotV3(slot, idx, i);
          break;
        case LayoutKind::V5:
          slotV5(slot, idx, i);
          break;
        // fromDeviceToBuffer returns before it builds an Encoder for an unknown layout, so this
        // case is not reached from there; it keeps the switch complete.
        case LayoutKind::Unknown:
          break;
      }
    }
  }

  // Stores input frequency, output frequency and bandwidth in kHz, each over the list of offsets
  // the layout gives. The values are all worked out before the first of them is written.
  void slotV2(const Slot& slot, std::int64_t idx, std::int64_t i) {
    const _cfg_css& layout = version_.css;
    // The result is dropped and no lowlevel byte is written for V2; the call matters only for how
    // neededKey treats a layout without that key.
    neededKey(layout.lowlevel, "css.lowlevel", version_);
    // Must come before the lookup below, which uses inNum as an index. Negative numbers are
    // refused first, so the later cast to size_t cannot wrap.
    if (slot.inNum < 0 || slot.inNum >= static_cast<std::int64_t>(device_.inputs.size())) {
      throw CodecError("css.inputNbr", i, std::nullopt,
                       "the slot's input " + str(slot.inNum) + " is not in the model");
    }
    // The input index is converted according to the type of the input the slot points to, whereas
    // the output index is converted as VHF/UHF whatever the input is.
    const InputType type = device_.inputs[static_cast<std::size_t>(slot.inNum)].type;
    const std::int64_t freqIn =
        toKHz(Slot::getFrequencyMHz(plan_, type, slot.inIndex), "css.inputFreq", i);
    const std::int64_t freqOut =
        toKHz(Slot::getFrequencyMHz(plan_, InputType::VHFUHF, slot.outIndex), "css.outputFreq", i);
    const std::int64_t bandwidth = slotBandwidthKHz(slot, i);
    out_.littleEndian("css.inputFreq", layout.inputFreq, idx, freqIn, i);
    out_.littleEndian("css.outputFreq", layout.outputFreq, idx, freqOut, i);
    out_.littleEndian("css.bandwidth", layout.bandwidth, idx, bandwidth, i);
    logSlot(slot, i,
            " in=" + str(freqIn) + "kHz out=" + str(freqOut) + "kHz bw=" + str(bandwidth) + "kHz");
  }

  // Stores the channel and band indexes directly, one byte each, instead of frequencies, so the
  // plan is not consulted.
  void slotV3(const Slot& slot, std::int64_t idx, std::int64_t i) {
    const _cfg_css& layout = version_.css;
    const auto& agcPower = neededKey(layout.agcPower, "css.agcPower", version_);
    const std::int64_t agcEnabled = neededKey(layout.agcEnabled, "css.agcEnabled", version_);
    const std::int64_t lowlevel = neededKey(layout.lowlevel, "css.lowlevel", version_);
    // These fields need one byte, so only the first offset of each list is used. The empty test
    // protects front().
    auto first = [&](const char* field, const std::vector<std::int64_t>& offsets) {
      if (offsets.empty()) throw CodecError(field, i, std::nullopt, "the layout lists no offset");
      return movedOffset(field, offsets.front(), idx, i);
    };
    // 255 in both channel bytes marks a slot that is not in use.
    out_.byte("css.inputFreq", first("css.inputFreq", layout.inputFreq),
              slot.enable ? slot.inIndex : 255, i);
    out_.byte("css.outputFreq", first("css.outputFreq", layout.outputFreq),
              slot.enable ? slot.outIndex : 255, i);
    out_.byte("css.bandwidth", first("css.bandwidth", layout.bandwidth), slot.bandIndex, i);
    if (agcPower.empty())
      throw CodecError("css.agcPower", i, std::nullopt, "the layout lists no offset");
    // The first offset alone decides whether the layout has the AGC power; when it lies before the
    // end, all the listed offsets are written.
    if (agcPower.front() < version_.end) {
      // The AGC power 991232 (0x000F2000), low byte first; further offsets get 0.
      static constexpr std::int64_t kAgcPower[] = {0x00, 0x20, 0x0F, 0x00};
      for (std::size_t k = 0; k < agcPower.size(); ++k) {
        out_.byte("css.agcPower", movedOffset("css.agcPower", agcPower[k], idx, i),
                  k < 4 ? kAgcPower[k] : 0, i);
      }
    }
    // The same constants go into every slot, whether enabled or not: 1 for agcEnabled and 0 for
    // lowlevel, each only if the layout has the byte.
    if (agcEnabled < version_.end)
      out_.byte("css.agcEnabled", movedOffset("css.agcEnabled", agcEnabled, idx, i), 1, i);
    if (lowlevel < version_.end)
      out_.byte("css.lowlevel", movedOffset("css.lowlevel", lowlevel, idx, i), 0, i);
    logSlot(slot, i, "");
  }

  // Stores frequencies in kHz like slotV2, but reduces the bandwidth by the model's freqOffset and
  // adds a flags word of two bytes. The model must supply freqOffset and the slot its flags;
  // without either, the encoding ends with a CodecError.
  void slotV5(const Slot& slot, std::int64_t idx, std::int64_t i) {
    const _cfg_css& layout = version_.css;
    if (device_.inputs.empty())
      throw CodecError("inputs", 0, std::nullopt, "the model has no input");
    // Version-5 devices take their first input as the combined VHF/UHF input.
    device_.inputs.front().type = InputType::VHFUHF;
    const std::int64_t freqIn =
        toKHz(Slot::getFrequencyMHz(plan_, InputType::VHFUHF, slot.inIndex), "css.inputFreq", i);
    const std::int64_t freqOut =
        toKHz(Slot::getFrequencyMHz(plan_, InputType::VHFUHF, slot.outIndex), "css.outputFreq", i);
    out_.littleEndian("css.inputFreq", layout.inputFreq, idx, freqIn, i);
    out_.littleEndian("css.outputFreq", layout.outputFreq, idx, freqOut, i);
    if (!device_.freqOffset) {
      throw CodecError("freqOffset", std::nullopt, std::nullopt,
                       "a version-5 model needs freqOffset");
    }
    std::int64_t bandwidth = 0;
    // The builtin stores the difference in bandwidth and returns true on overflow, which plain
    // signed subtraction would leave undefined. A width of 24000 with an offset of 200 gives
    // 23800.
    if (__builtin_sub_overflow(slotBandwidthKHz(slot, i), *device_.freqOffset, &bandwidth)) {
      throw CodecError("css.bandwidth", i, std::nullopt,
                       "the bandwidth minus freqOffset does not fit 64 bits");
    }
    out_.littleEndian("css.bandwidth", layout.bandwidth, idx, bandwidth, i);
    if (!slot.flags)
      throw CodecError("slots.flags", i, std::nullopt, "a version-5 slot needs its flags");
    const auto& flagOffsets = neededKey(layout.flags, "css.flags", version_);
    if (flagOffsets.size() < 2) {
      throw CodecError("css.flags", i, std::nullopt,
                       "the layout lists " + str(static_cast<std::int64_t>(flagOffsets.size())) +
                           " offsets, the flags word needs 2");
    }
    // Unsigned copies keep the shifts below well defined for negative settings; the masks then cut
    // each value to its field.
    const auto lev = static_cast<std::uint64_t>(slot.flags->levshift.value);
    const auto bw = static_cast<std::uint64_t>(slot.flags->bwshift.value);
    const auto fshift = static_cast<std::uint64_t>(slot.flags->fshift.value);
    // The word holds levshift in bits 0 to 3, bwshift in bits 4 to 6 and fshift in bits 7 to 11,
    // so fshift is split over both bytes. For levshift 5, bwshift 3 and fshift 9, low is 5 + 48 +
    // 128 = 181 and high is 9 >> 1 = 4, which the log shows as 4 * 256 + 181 = 1205.
    const auto low =
        static_cast<std::int64_t>((lev & 0x0F) | ((bw << 4) & 0x70) | ((fshift & 0x01) << 7));
    const auto high = static_cast<std::int64_t>((fshift >> 1) & 0x0F);
    out_.byte("css.flags", movedOffset("css.flags", flagOffsets[0], idx, i), low, i);
    out_.byte("css.flags", movedOffset("css.flags", flagOffsets[1], idx, i), high, i);
    logSlot(slot, i,
            " in=" + str(freqIn) + "kHz out=" + str(freqOut) + "kHz bw=" + str(bandwidth) +
                "kHz flags=" + str(high * 256 + low));
  }

  static void logSlot(const Slot& slot, std::int64_t i, const std::string& detail) {
    logPrint("css -> slot " + str(i) + ": enable=" + str(slot.enable ? 1 : 0) +
                 " inNum=" + str(slot.inNum) + " inIndex=" + str(slot.inIndex) +
                 " outIndex=" + str(slot.outIndex) + " bandIndex=" + str(slot.bandIndex) + detail,
             kTag);
  }

  OrvDeviceDsp& device_;
  const cfg_version& version_;
  const Plan& plan_;
  LayoutKind kind_;
  ImageWriter out_;
};

}  // namespace

// An unknown layout is logged and answered with a single 0 instead of an exception, so a caller
// has to tell that result from a real image. A CodecError from the Encoder passes through to the
// caller.
std::vector<std::int64_t> OrvDeviceDsp::fromDeviceToBuffer(const cfg_version& version,
                                                           const Plan& plan) {
  const LayoutKind kind = layoutKindOf(version);
  if (kind == LayoutKind::Unknown) {
    logError(layoutBanner(kind), kTag);
    return {0};
  }
  logInfo(layoutBanner(kind), kTag);
  // newLib affects this log line only; the encoding is the same either way.
  logNewLib(newLib.support ? "fromDeviceToBuffer -> NEW LIB SUPPORTED"
                           : "fromDeviceToBuffer -> NEW LIB NOT SUPPORTED",
            kTag);
  return Encoder(*this, version, plan, kind).run();
}

// The strict entry point: an unknown layout or one other than the model's own throws. The unknown
// case is tested first, so fromDeviceToBuffer's single 0 is not mistaken for an image, and an
// unknown name is reported as unknown even if it also differs from the model's.
std::vector<std::uint8_t> OrvDeviceDsp::encodeImage(const cfg_version& version, const Plan& plan) {
  if (layoutKindOf(version) == LayoutKind::Unknown) {
    logError(layoutBanner(LayoutKind::Unknown), kTag);
    throw CodecError("cfgversion", std::nullopt, std::nullopt,
                     "the layout version " + version.name + " is not one the codec knows");
  }
  if (version.name != cfgversion) {
    throw CodecError("cfgversion", std::nullopt, std::nullopt,
                     "the model's layout is \"" + cfgversion + "\", not \"" + version.name +
                         "\": no image is made with another layout");
  }
  const std::vector<std::int64_t> values = fromDeviceToBuffer(version, plan);
  // The image has one byte per value, in the same order; each value keeps its low eight bits.
  std::vector<std::uint8_t> image(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    image[i] = static_cast<std::uint8_t>(values[i] & 0xFF);
  return image;
}

}  // namespace ixa
