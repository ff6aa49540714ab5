/*
 * Compares a device model with its description and collects readable problem lines instead of
 * stopping at the first one. The list lengths are compared first, because the later passes pair
 * records by position and index both sides with the same number. After that come inputs, outputs,
 * extras and slots, each appending to the shared problems_ list, which is moved out as the result.
 * An empty list means that nothing was found.
 */
#include "models/model_check.h"

#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

std::string str(std::int64_t v) { return std::to_string(v); }

class ModelCheck {
 public:
  ModelCheck(const OrvDeviceDsp& model, const OrvDeviceDsp& description, const Channel_Plans& plans)
      : model_(model), description_(description), plans_(plans) {}

  // Callable only on a temporary, since it moves problems_ out and leaves the checker spent.
  std::vector<std::string> run() && {
    // The three counts are taken before the test below, so a model with several wrong lists gets a
    // line for each; joining the calls with && would stop at the first mismatch.
    const bool inputsPair = sameCount("inputs", model_.inputs.size(), description_.inputs.size());
    const bool outputsPair =
        sameCount("outputs", model_.outputs.size(), description_.outputs.size());
    const bool slotsPair = sameCount("slots", model_.slots.size(), description_.slots.size());
    if (!inputsPair || !outputsPair || !slotsPair) {
      return std::move(problems_);  // the records cannot be paired with their limits
    }
    inputs();
    outputs();
    extras();
    slots();
    return std::move(problems_);
  }

 private:
  bool sameCount(const char* list, std::size_t got, std::size_t described) {
    if (got == described) return true;
    problems_.push_back(std::string(list) + ": the model has " +
                        str(static_cast<std::int64_t>(got)) + ", the description " +
                        str(static_cast<std::int64_t>(described)));
    return false;
  }

  // Both bounds are inclusive: with limits 0..15, the values 0 and 15 pass and 16 is reported.
  void inRange(const std::string& field, std::int64_t value, std::int64_t min, std::int64_t max) {
    if (value < min || value > max)
      problems_.push_back(field + ": " + str(value) + " is outside " + str(min) + ".." + str(max));
  }

  static std::string at(const char* list, std::size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
  }

  void inputs() {
    for (std::size_t i = 0; i < model_.inputs.size(); ++i) {
      const Input& got = model_.inputs[i];
      const Input& limits = description_.inputs[i];
      // Whether a record is checked depends on the description's support flag, not on the model's
      // own, so a model cannot switch off a check by clearing its flag.
      if (!limits.support) continue;
      if (limits.thres.support)
        inRange(at("inputs", i) + ".thres.value", got.thres.value, limits.thres.min,
                limits.thres.max);
      if (limits.att.support)
        inRange(at("inputs", i) + ".att.value", got.att.value, limits.att.min, limits.att.max);
    }
  }

  void outputs() {
    for (std::size_t i = 0; i < model_.outputs.size(); ++i) {
      const Output& got = model_.outputs[i];
      const Output& limits = description_.outputs[i];
      if (limits.att.support)
        inRange(at("outputs", i) + ".att.value", got.att.value, limits.att.min, limits.att.max);
      if (limits.slope.support)
        inRange(at("outputs", i) + ".slope.value", got.slope.value, limits.slope.min,
                limits.slope.max);
      if (limits.attvhf.support)
        inRange(at("outputs", i) + ".attvhf.value", got.attvhf.value, limits.attvhf.min,
                limits.attvhf.max);
    }
  }

  void extras() {
    const auto count = static_cast<std::int64_t>(plans_.plans.size());
    // Plan numbers count from 0, so three plans allow 0..2. With no plans the range becomes 0..-1
    // and any number is reported.
    inRange("extras.plans.value", model_.extras.plans.value, 0, count - 1);
    const auto& limits = description_.extras.threshold;
    if (limits.support)
      inRange("extras.threshold.value", model_.extras.threshold.value, limits.min, limits.max);
  }

  void slots() {
    const auto inputCount = static_cast<std::int64_t>(model_.inputs.size());
    const auto widths = static_cast<std::int64_t>(model_.slotAvailableBands.size());
    // Guards the plan lookup in the loop. A bad plan number has already been reported by extras(),
    // so the channel checks are skipped rather than indexing outside the list.
    const bool planKnown =
        model_.extras.plans.value >= 0 &&
        model_.extras.plans.value < static_cast<std::int64_t>(plans_.plans.size());
    for (std::size_t i = 0; i < model_.slots.size(); ++i) {
      const Slot& slot = model_.slots[i];
      const std::string name = at("slots", i);
      // Fine adjustments are checked before the enable test, so they must be within limits even on
      // a slot that is not in use. Both sides need flags, as either optional may be absent.
      if (slot.flags && description_.slots[i].flags) {
        const auto& limits = *description_.slots[i].flags;
        inRange(name + ".flags.bwshift.value", slot.flags->bwshift.value, limits.bwshift.min,
                limits.bwshift.max);
        inRange(name + ".flags.fshift.value", slot.flags->fshift.value, limits.fshift.min,
                limits.fshift.max);
        inRange(name + ".flags.levshift.value", slot.flags->levshift.value, limits.levshift.min,
                limits.levshift.max);
      }
      if (!slot.enable) continue;  // a slot not in use keeps whatever its record holds
      // The order matters: the two range tests must fail before inNum is used as a position in the
      // input list.
      if (slot.inNum < 0 || slot.inNum >= inputCount ||
          !model_.inputs[static_cast<std::size_t>(slot.inNum)].support) {
        problems_.push_back(name + ".inNum: the model has no input " + str(slot.inNum));
      }
      if (planKnown) {
        // Channel indices run through VHF, DAB and UHF without a break, so the upper end of UHF
        // closes the range for the whole plan.
        const std::int64_t last =
            plans_.plans[static_cast<std::size_t>(model_.extras.plans.value)].uhf.upper;
        inRange(name + ".inIndex", slot.inIndex, 0, last);
        inRange(name + ".outIndex", slot.outIndex, 0, last);
      }
      // bandIndex is a position in slotAvailableBands, not a channel count: with four widths, 0 to
      // 3 are accepted and 4 is reported.
      if (slot.bandIndex < 0 || slot.bandIndex >= widths)
        problems_.push_back(name + ".bandIndex: " + str(slot.bandIndex) +
                            " is not a width choice of slotAvailableBands (0.." + str(widths - 1) +
                            ")");
    }
  }

  const OrvDeviceDsp& model_;
  const OrvDeviceDsp& description_;
  const Channel_Plans& plans_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkModelAgainstDescription(const OrvDeviceDsp& model,
                                                      const OrvDeviceDsp& description,
                                                      const Channel_Plans& plans) {
  return ModelCheck(model, description, plans).run();
}

}  // namespace ixa
