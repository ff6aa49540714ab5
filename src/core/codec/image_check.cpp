/*
 * Checks a configuration image in two stages. The first compares its length, model byte and end
 * marker with a layout and returns the first reason for refusal. The second walks the fields the
 * layout places and the device description supports, and collects a problem for each value found
 * outside its limits. Input records come before the global threshold, because they decide which
 * inputs that one byte has to suit. Bad values are returned as a list sorted by offset, while a
 * layout that points outside the image ends the check with a CodecError.
 */
#include "codec/image_check.h"

#include <algorithm>

#include "codec/codec_error.h"
#include "codec/image_access.h"
#include "codec/layout_key.h"
#include "codec/layout_kind.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

constexpr std::uint8_t kEndMarker = 0x79;

// Shows the low byte only, so 500 (0x1F4) prints as 0xF4. Callers pass values already cut to one
// byte.
std::string hex2(std::int64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(value >> 4) & 0xF] + kDigits[value & 0xF];
}

}  // namespace

// The length is checked first because the later tests index the image. An empty result means that
// no reason for refusal was found.
std::optional<ImageRefusal> checkConfigurationImage(std::span<const std::uint8_t> image,
                                                    const cfg_version& version,
                                                    std::int64_t deviceId,
                                                    const std::string& what) {
  const std::int64_t length = version.end + 1;
  // Only a shortage is refused: an image longer than the layout goes on to the next tests.
  if (version.end < 0 || static_cast<std::int64_t>(image.size()) < length) {
    return ImageRefusal{ImageRefusal::Kind::TooShort,
                        what + " holds " + std::to_string(image.size()) + " bytes, the layout " +
                            version.name + " needs " + std::to_string(length)};
  }
  // A layout without a model offset, or with one outside its own length, skips this test.
  if (version.model && *version.model >= 0 && *version.model < length) {
    const std::uint8_t number = image[static_cast<std::size_t>(*version.model)];
    // The image holds one byte of the model number, so only the low 8 bits of deviceId count: 300
    // is compared as 44, or 0x2C.
    if (number != (deviceId & 0xFF)) {
      return ImageRefusal{ImageRefusal::Kind::OtherModel,
                          what + " belongs to another model: its model byte at offset " +
                              std::to_string(*version.model) + " is " + hex2(number) + ", model " +
                              std::to_string(deviceId) + " has " + hex2(deviceId & 0xFF)};
    }
  }
  if (image[static_cast<std::size_t>(version.end)] != kEndMarker) {
    return ImageRefusal{ImageRefusal::Kind::NoEndMarker,
                        what + " has no end marker (" + hex2(kEndMarker) + ") at offset " +
                            std::to_string(version.end) +
                            ": it is not a configuration of the layout " + version.name};
  }
  return std::nullopt;
}

}  // namespace ixa

namespace ixa {
namespace {

constexpr std::uint8_t kStartMarker = 0x79;
// The AGC speed bytes the encoder writes: 20 fast, 29 normal.
constexpr std::int64_t kFastAgc = 20;
constexpr std::int64_t kNormalAgc = 29;
// Both channel bytes of a version-3 slot record not in use.
constexpr std::int64_t kSlotNotInUse = 255;
// Bounds the type byte to 0 through 5.
constexpr std::int64_t kInputTypeCount = 6;  // InputType UNDEFINED .. SAT
// An input record without a threshold of its own: the global one stands for it.
const std::optional<std::int64_t> kGlobalThreshold;

std::string str(std::int64_t v) { return std::to_string(v); }

// A single allowed value is written once: "3" rather than "3..3".
std::string rangeText(std::int64_t min, std::int64_t max) {
  return min == max ? str(min) : str(min) + ".." + str(max);
}

// "a, b or c"
std::string choiceText(const std::vector<std::int64_t>& values, const std::string& unit = "") {
  // The last separator is "or", so 20, 29 and 31 become "20, 29 or 31". The unit is added once,
  // after the last number.
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
    text += str(values[i]);
  }
  return text + unit;
}

// One pass over one image. The check methods append to problems_ and run() hands the list over, so
// an object serves a single run. The layout, limits and plans are held by reference and must
// outlive it.
class FieldCheck {
 public:
  FieldCheck(std::span<const std::uint8_t> image, const cfg_version& version,
             const OrvDeviceDsp& limits, const Channel_Plans& plans)
      : in_(image),
        version_(version),
        limits_(limits),
        plans_(plans),
        kind_(layoutKindOf(version)) {
    // Refused at the start, since imagePlan returns a reference into this list and has nothing to
    // return when it is empty.
    if (plans.plans.empty()) {
      throw CodecError("channelPlans", std::nullopt, std::nullopt,
                       "no channel plans to check with");
    }
  }

  std::vector<ImageFieldProblem> run() && {
    // The order matters for inputs: inputArray and specialInputs collect the users of the global
    // threshold, and specialInputs checks that byte last.
    markers();
    inputArray();
    specialInputs();
    outputArray();
    extras();
    // Without a known kind the form of a slot record is open, so slots are left out while the
    // other fields are still checked.
    if (kind_ != LayoutKind::Unknown) slotArray();
    // Stable, so problems at the same offset keep the order in which they were found. The three
    // flag parts of a slot, for example, share one offset.
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; });
    return std::move(problems_);
  }

 private:
  using Record = std::optional<std::int64_t>;

  // Gives "inputs[2].lte" for a record of an array and "bifm.lte" for a block that exists once.
  static std::string named(const std::string& list, Record record, const char* key) {
    return list + (record ? "[" + str(*record) + "]" : "") + "." + key;
  }

  // The byte of `field` at `offset` moved by `base`, with where it lies.
  std::pair<std::int64_t, std::int64_t> at(const std::string& field, std::int64_t offset,
                                           std::int64_t base, Record record) const {
    // The returned pair is value first, then absolute image position. A position outside the image
    // throws from byte() and ends the whole check, rather than adding a problem.
    const std::int64_t position = movedOffset(field, offset, base, record);
    return {in_.byte(field, position, record), position};
  }

  void problem(std::string field, std::int64_t offset, std::int64_t value, std::string allowed) {
    problems_.push_back({std::move(field), offset, value, std::move(allowed)});
  }

  void inRange(const std::string& field, std::pair<std::int64_t, std::int64_t> read,
               std::int64_t min, std::int64_t max) {
    // Both limits are allowed values.
    if (read.first < min || read.first > max)
      problem(field, read.second, read.first, rangeText(min, max));
  }

  void oneOf(const std::string& field, std::pair<std::int64_t, std::int64_t> read,
             const std::vector<std::int64_t>& allowed) {
    if (std::find(allowed.begin(), allowed.end(), read.first) == allowed.end())
      problem(field, read.second, read.first, choiceText(allowed));
  }

  // An index into a list of `count` choices; nothing to hold it to when the list is empty.
  void choice(const std::string& field, std::pair<std::int64_t, std::int64_t> read,
              std::size_t count) {
    if (count > 0) inRange(field, read, 0, static_cast<std::int64_t>(count) - 1);
  }

  void markers() {
    oneOf("start", at("start", version_.start, 0, {}), {kStartMarker});
    // The version byte must equal the index of the very layout the image is being checked against.
    oneOf("cfgver", at("cfgver", version_.cfgver, 0, {}), {version_.index});
  }

  // Type, LTE, attenuation and remote supply of one input record, and its own threshold when
  // it has one (`threshold`); `list` names the record type ("inputs", "bifm", ...).
  void inputRecord(const Input& input, const _cfg_inputs& layout, std::int64_t base,
                   const std::string& list, Record record,
                   const std::optional<std::int64_t>& threshold) {
    // Checked for each record passed in, whereas the fields below count only when the input
    // supports the setting.
    inRange(named(list, record, "type"), at(list + ".type", layout.type, base, record), 0,
            kInputTypeCount - 1);
    if (input.lte.support) {
      // The number of LTE choices comes from the device's extras and is the same for all inputs;
      // the input only says whether it has the setting.
      choice(named(list, record, "lte"), at(list + ".lte", layout.lte, base, record),
             limits_.extras.lte.availables.size());
    }
    if (input.att.support) {
      inRange(named(list, record, "atten"), at(list + ".atten", layout.atten, base, record),
              input.att.min, input.att.max);
    }
    if (input.dc.support) {
      oneOf(named(list, record, "remsupp"), at(list + ".remsupp", layout.remsupp, base, record),
            {0, 1});
    }
    if (threshold && input.thres.support) {
      inRange(named(list, record, "thres"), at(list + ".thres", *threshold, base, record),
              input.thres.min, input.thres.max);
    }
    // Remembered even if the input supports no threshold; globalThreshold skips those. The pointer
    // leads into limits_.inputs, which this class does not change.
    if (!threshold) readsGlobalThreshold_.push_back(&input);
  }

  void inputArray() {
    const _cfg_inputs& layout = version_.inputs;
    // The smaller count wins, so the loop neither indexes past the described inputs nor reads
    // records the layout does not have.
    const auto count =
        std::min<std::int64_t>(layout.nelements, static_cast<std::int64_t>(limits_.inputs.size()));
    for (std::int64_t k = 0; k < count; ++k) {
      const Input& input = limits_.inputs[static_cast<std::size_t>(k)];
      // Skipped records still take up their place, as k is both the input's index and the record
      // number.
      if (!input.support) continue;
      // Only the start of the record, since the offset passed is 0; each field adds its own. With
      // 16-byte records, record 2 starts at 32 and a field at offset 3 is read at 35.
      const std::int64_t c = recordOffset("inputs", 0, k, layout.nbytes);
      // In a V5 layout the inputs use the global threshold even if the layout lists a thres
      // offset.
      inputRecord(input, layout, c, "inputs", k,
                  kind_ == LayoutKind::V5 ? kGlobalThreshold : layout.thres);
    }
  }

  const Input* specialInput(std::string_view text) const {
    const std::int64_t i = limits_.getInputIndexFromName(text);
    // kNoInput must be ruled out before the number is used as an index. An input that exists
    // without support is treated like a missing one.
    if (i == OrvDeviceDsp::kNoInput) return nullptr;
    const Input& input = limits_.inputs[static_cast<std::size_t>(i)];
    return input.support ? &input : nullptr;
  }

  void specialInputs() {
    if (const Input* fm = specialInput("FM")) {
      inputRecord(*fm, version_.bifm, 0, "bifm", {},
                  kind_ == LayoutKind::V5 ? kGlobalThreshold : version_.bifm.thres);
    }
    // The layout may lack a DAB or AUX block, so those two need both the input and the block; the
    // FM block has no such test.
    if (const Input* dab = specialInput("DAB"); dab != nullptr && version_.dab) {
      inputRecord(*dab, *version_.dab, 0, "dab", {}, kGlobalThreshold);
      // The switch byte is checked only where the input has a supported switch and the layout
      // gives it a place.
      if (dab->switchdab && dab->switchdab->support && version_.usedDAB) {
        oneOf("usedDAB", at("usedDAB", *version_.usedDAB, 0, {}), {0, 1});
      }
    }
    if (const Input* aux = specialInput("AUX"); aux != nullptr && version_.aux) {
      inputRecord(*aux, *version_.aux, 0, "aux", {}, kGlobalThreshold);
    }
    // Must stay last, after the final inputRecord call, or inputs added later would escape the
    // check.
    globalThreshold();
  }

  // One byte stands for the threshold of every input that reads it: each one's limits hold.
  void globalThreshold() {
    if (!version_.gthres) return;
    const auto read = at("gthres", *version_.gthres, 0, {});
    // Stops at the first input whose limits are broken, so the byte is reported once at most. With
    // limits 0..10 and 5..20, a value of 3 passes the first and is reported against 5..20.
    for (const Input* input : readsGlobalThreshold_) {
      if (!input->thres.support) continue;
      if (read.first < input->thres.min || read.first > input->thres.max) {
        problem("gthres", read.second, read.first, rangeText(input->thres.min, input->thres.max));
        return;
      }
    }
  }

  void outputArray() {
    const _cfg_output& layout = version_.output;
    // As for inputs, the shorter of layout and description sets the number of records visited.
    const auto count =
        std::min<std::int64_t>(layout.nelements, static_cast<std::int64_t>(limits_.outputs.size()));
    for (std::int64_t k = 0; k < count; ++k) {
      const Output& output = limits_.outputs[static_cast<std::size_t>(k)];
      const std::int64_t c = recordOffset("output", 0, k, layout.nbytes);
      if (output.att.support) {
        inRange(named("output", k, "interstage"), at("output.interstage", layout.interstage, c, k),
                output.att.min, output.att.max);
      }
      if (output.slope.support) {
        inRange(named("output", k, "slope"), at("output.slope", layout.slope, c, k),
                output.slope.min, output.slope.max);
      }
      if (output.attvhf.support) {
        inRange(named("output", k, "attenvhf"), at("output.attenvhf", layout.attenvhf, c, k),
                output.attvhf.min, output.attvhf.max);
      }
    }
  }

  void extras() {
    const Extras& extras = limits_.extras;
    if (version_.chplan) {
      // Held against the number of plans passed to the check, the same list imagePlan later picks
      // from.
      choice("chplan", at("chplan", *version_.chplan, 0, {}), plans_.plans.size());
    }
    if (extras.monitor.support) oneOf("monitor", at("monitor", version_.monitor, 0, {}), {0, 1});
    if (extras.fastagc.support) {
      // These are two separate values, not a range: 25 lies between them and is still a problem.
      oneOf("agcspeed", at("agcspeed", version_.agcspeed, 0, {}), {kFastAgc, kNormalAgc});
    }
    if (extras.fir.support) {
      choice("filtershape", at("filtershape", version_.filtershape, 0, {}),
             extras.fir.availables.size());
    }
    // The supply choice is read for V5 layouts only, even if another layout lists the offset.
    if (kind_ == LayoutKind::V5 && extras.remoteDC.support && version_.dc1224) {
      choice("dc1224", at("dc1224", *version_.dc1224, 0, {}), extras.remoteDC.availables.size());
    }
  }

  // The plan the image's slots are on: the one its plan byte names, as the decoder takes it.
  const Plan& imagePlan() const {
    // Number 0 applies when the layout has no plan byte.
    std::int64_t number = 0;
    if (version_.chplan && *version_.chplan >= 0 &&
        static_cast<std::uint64_t>(*version_.chplan) < in_.size()) {
      number = in_.byte("chplan", *version_.chplan);
    }
    return plans_.getPlan(number);
  }

  std::string inputsInUse() const {
    std::vector<std::int64_t> ids;
    for (const Input& input : limits_.inputs)
      if (input.support) ids.push_back(input.id);
    return "an input in use (" + choiceText(ids) + ")";
  }

  // Needs n to be a valid index: slotArray has already skipped larger numbers, and a byte read
  // from the image is not negative.
  bool inputInUse(std::int64_t n) const {
    return limits_.inputs[static_cast<std::size_t>(n)].support;
  }

  void slotArray() {
    const _cfg_css& layout = version_.css;
    const Plan& plan = imagePlan();
    std::vector<LookUpTableElement> table;
    try {
      // Built once and used for all slots. Its out_of_range becomes a CodecError, so callers meet
      // the same error type as for other layout and plan faults.
      table = plan.buildLookUpTable();
    } catch (const std::out_of_range& e) {
      throw CodecError("plan.dab.values", std::nullopt, std::nullopt, e.what());
    }
    const auto count =
        std::min<std::int64_t>(layout.nelements, static_cast<std::int64_t>(limits_.slots.size()));
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t c = recordOffset("css", 0, k, layout.nbytes);
      const auto number = at("css.inputNbr", layout.inputNbr, c, k);
      // A number beyond the inputs marks a record the device skips.
      if (number.first >= static_cast<std::int64_t>(limits_.inputs.size())) continue;
      bool inUse = false;
      if (kind_ == LayoutKind::V3) {
        inUse = slotV3(plan, c, k);
      } else {
        const auto enabled = at("css.enabled", layout.enabled, c, k);
        oneOf(named("css", k, "enabled"), enabled, {0, 1});
        // Any byte other than 1 counts as not in use, so an invalid 7 is reported above and its
        // frequencies are not examined.
        inUse = enabled.first == 1;
        if (inUse) slotFrequencies(plan, table, c, k);
        // Runs for disabled records too, unlike the frequency check.
        slotFlags(c, k);
      }
      // A record not in use may name an unsupported input without being reported.
      if (inUse && !inputInUse(number.first)) {
        problem(named("css", k, "inputNbr"), number.second, number.first, inputsInUse());
      }
    }
  }

  // Whether the version-3 record is in use; its channel indices and width choice checked.
  bool slotV3(const Plan& plan, std::int64_t c, std::int64_t k) {
    const _cfg_css& layout = version_.css;
    // Reads only the first listed byte of a field. The empty test has to come first because
    // front() needs an element.
    const auto first = [&](const char* key, const std::vector<std::int64_t>& offsets) {
      const std::string field = std::string("css.") + key;
      if (offsets.empty()) throw CodecError(field, k, std::nullopt, "the layout lists no offset");
      return at(field, offsets.front(), c, k);
    };
    const auto in = first("inputFreq", layout.inputFreq);
    const auto out = first("outputFreq", layout.outputFreq);
    const bool inOff = in.first == kSlotNotInUse;
    const bool outOff = out.first == kSlotNotInUse;
    // Half a record not in use is no record the encoder writes: which half is meant is unknown.
    if (inOff != outOff) {
      const auto& used = inOff ? out : in;
      // The half that holds a channel is reported, with 255 as its allowed value. With input 255
      // and output 12, the problem names outputFreq and the value 12. Returning false also spares
      // the record the input test.
      problem(named("css", k, inOff ? "outputFreq" : "inputFreq"), used.second, used.first,
              str(kSlotNotInUse) + ", as " + named("css", k, inOff ? "inputFreq" : "outputFreq"));
      return false;
    }
    if (inOff) return false;
    // Version-3 records hold channel indices instead of frequencies, so a range test up to the
    // last UHF channel replaces the table search.
    inRange(named("css", k, "inputFreq"), in, 0, plan.uhf.upper);
    inRange(named("css", k, "outputFreq"), out, 0, plan.uhf.upper);
    if (!limits_.newLib.support) {
      const auto width = first("bandwidth", layout.bandwidth);
      // The low 4 bits are the width choice: 0x23 is checked, and reported, as 3.
      choice(named("css", k, "bandwidth"), {width.first & 0x0F, width.second},
             limits_.slotAvailableBands.size());
    }
    return true;
  }

  // The frequencies of a version-2 or version-5 record in use must be channels of the plan, its
  // bandwidth one of the widths a slot can take there.
  void slotFrequencies(const Plan& plan, const std::vector<LookUpTableElement>& table,
                       std::int64_t c, std::int64_t k) {
    const _cfg_css& layout = version_.css;
    const int frequencyWidth = 4;
    // The stored width of the bandwidth depends on the layout, while frequencies take 4 bytes in
    // both kinds.
    const int bandwidthWidth = kind_ == LayoutKind::V5 ? 4 : 2;
    const std::int64_t bandwidth =
        in_.signedRun("css.bandwidth", layout.bandwidth, c, bandwidthWidth, k);
    const auto& bands = limits_.slotAvailableBands;
    const std::string channel = "a channel of plan " + plan.name;
    std::optional<std::int64_t> first;
    for (const auto& [key, offsets] :
         {std::pair{"inputFreq", &layout.inputFreq}, std::pair{"outputFreq", &layout.outputFreq}}) {
      const std::string field = std::string("css.") + key;
      const std::int64_t frequency = in_.signedRun(field, *offsets, c, frequencyWidth, k);
      // The bandwidth is passed along because it marks a DAB slot and tells how far a
      // multi-channel slot's centre lies above its first channel.
      const auto found = Slot::channelOfFrequency(plan, table, frequency, bandwidth, bands);
      if (!found) {
        // front() is valid here, since signedRun has already thrown for an empty list.
        problem(named("css", k, key), movedOffset(field, offsets->front(), c, k), frequency,
                channel + " (kHz)");
      }
      // Set on the first pass, so it holds the input channel, or -1 if none was found; the output
      // channel does not change it.
      if (!first) first = found.value_or(-1);
    }
    // Without a known input channel the raster step is unknown too, so the bandwidth is left
    // unchecked.
    if (*first < 0 || *first == plan.dab.index) return;  // the DAB band has one width
    // Indices below the DAB index belong to VHF, those above it to UHF.
    const std::int64_t step = *first < plan.dab.index ? plan.vhf.freqStep : plan.uhf.freqStep;
    const std::int64_t correction = kind_ == LayoutKind::V5 ? limits_.freqOffset.value_or(0) : 0;
    std::vector<std::int64_t> widths;
    // Only the number of bands counts here, not their values: entry j stands for j + 1 channels.
    // With a step of 8 and a correction of 100, two bands allow 7900 and 15900 kHz.
    for (std::size_t j = 0; j < bands.size(); ++j) {
      std::int64_t width = 0;
      // A larger channel count would overflow as well, so the loop can end here.
      if (__builtin_mul_overflow(step, 1000 * (static_cast<std::int64_t>(j) + 1), &width)) break;
      widths.push_back(width - correction);
    }
    if (!widths.empty() && std::find(widths.begin(), widths.end(), bandwidth) == widths.end()) {
      problem(named("css", k, "bandwidth"),
              movedOffset("css.bandwidth", layout.bandwidth.front(), c, k), bandwidth,
              choiceText(widths, " kHz"));
    }
  }

  // A version-5 record's fine adjustments, where the description gives the slot some.
  void slotFlags(std::int64_t c, std::int64_t k) {
    const Slot& slot = limits_.slots[static_cast<std::size_t>(k)];
    if (kind_ != LayoutKind::V5 || !slot.flags) return;
    // Looked up only after the return above, so a layout is asked for flag offsets only when a
    // slot has flags to check.
    const auto& offsets = neededKey(version_.css.flags, "css.flags", version_);
    const std::int64_t word = in_.word16("css.flags", offsets, c, k);
    const std::int64_t position = movedOffset("css.flags", offsets.front(), c, k);
    // Three numbers share the word: bits 0 to 3, 4 to 6 and 7 to 10. A word of 0x01A5 gives
    // levshift 5, bwshift 2 and fshift 3.
    const struct {
      const char* key;
      std::int64_t value;
      const Slot::_Item& limits;
    } parts[] = {{"flags.levshift", word & 0x0F, slot.flags->levshift},
                 {"flags.bwshift", (word >> 4) & 0x07, slot.flags->bwshift},
                 {"flags.fshift", (word >> 7) & 0x0F, slot.flags->fshift}};
    for (const auto& part : parts) {
      inRange(named("css", k, part.key), {part.value, position}, part.limits.min, part.limits.max);
    }
  }

  ImageReader in_;
  const cfg_version& version_;
  const OrvDeviceDsp& limits_;
  const Channel_Plans& plans_;
  LayoutKind kind_;
  // Filled by inputRecord and read by globalThreshold.
  std::vector<const Input*> readsGlobalThreshold_;
  std::vector<ImageFieldProblem> problems_;
};

}  // namespace

// Reads like "inputs[2].lte (offset 58) holds 7, allowed 0..2".
std::string ImageFieldProblem::text() const {
  return field + " (offset " + str(offset) + ") holds " + str(value) + ", allowed " + allowed;
}

// Values outside their limits come back in the list, empty if there are none; an unusable layout
// or plan throws CodecError instead.
std::vector<ImageFieldProblem> checkImageFields(std::span<const std::uint8_t> image,
                                                const cfg_version& version,
                                                const OrvDeviceDsp& limits,
                                                const Channel_Plans& plans) {
  return FieldCheck(image, version, limits, plans).run();
}

// Joins at most shown problems and counts the rest: five problems with shown at 3 give three texts
// parted by "; " and then " and 2 more".
std::string imageFieldProblemsText(const std::vector<ImageFieldProblem>& problems,
                                   std::size_t shown) {
  std::string text;
  for (std::size_t i = 0; i < problems.size() && i < shown; ++i) {
    text += (i > 0 ? "; " : "") + problems[i].text();
  }
  // The test also keeps the unsigned subtraction below from wrapping round.
  if (problems.size() > shown) {
    text += " and " + str(static_cast<std::int64_t>(problems.size() - shown)) + " more";
  }
  return text;
}

}  // namespace ixa
