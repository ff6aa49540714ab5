// Slot arithmetic on the whole device: where a new slot starts, which slots collide, which
// slots and inputs the editors list.
#include <algorithm>
#include <limits>
#include <string>

#include "codec/codec_error.h"
#include "codec/device_plan.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "orv_device_dsp";

std::string str(std::int64_t v) { return std::to_string(v); }

// a + b, held at the largest value instead of overflowing (channel numbers are small; only a
// corrupt model gets near the limit).
std::int64_t plus(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  return sum;
}

}  // namespace

std::int64_t OrvDeviceDsp::getNextCH(const Input& input, OrvDeviceType deviceType) const {
  logWarning("getNextCH, inputType is " + orvDeviceTypeText(deviceType) +
                 " and ltevalue=" + str(input.lte.value),
             kTag);
  const Plan* plan = currentPlan(*this);
  if (plan == nullptr) {
    logInfo("floor=null maxval=null", kTag);
    throw CodecError("channelPlans", std::nullopt, std::nullopt,
                     "getNextCH needs the channel plans attached");
  }
  std::int64_t floor = 0;
  std::int64_t maximum = 0;
  if (input.type == InputType::VHF) {
    floor = plan->vhf.lower;
    maximum = plan->vhf.upper;
  } else {
    floor = input.type == InputType::VHFUHF ? plan->vhf.lower : plan->uhf.lower;
    maximum = lteChannelLimit(*plan, input.lte.value, deviceType);
  }
  logInfo("floor=" + str(floor) + " maxval=" + str(maximum), kTag);

  // Every enabled slot counts, whatever its input: the output channels are shared.
  std::int64_t candidate = floor;
  std::int64_t limit = floor;
  const bool skipsDab = input.type == InputType::VHFUHF || input.type == InputType::UHF;
  for (const Slot& slot : slots) {
    if (!slot.enable) continue;
    const std::int64_t o = slot.outIndex;
    if (o < limit) continue;
    limit = plus(o, 1);
    if (plus(o, 1) == plan->dab.index && skipsDab) {
      candidate = plus(o, 2);
    } else if (plus(o, 1) == plan->dab.index) {
      candidate = o;
    } else {
      candidate = plus(o, 1);
    }
    logPrint("Found free index=" + str(candidate), kTag);
  }
  return std::min(candidate, maximum);
}

void OrvDeviceDsp::assignFreeSlot(const Input& input, OrvDeviceType deviceType) {
  Slot* free = nullptr;
  for (Slot& slot : slots) {
    if (!slot.enable) {
      free = &slot;
      break;
    }
    logPrint("slot " + str(slot.id) + " is already enabled", kTag);
  }
  if (free == nullptr) return;
  // Asked before the slot changes, so a failure leaves the slot as it was.
  const std::int64_t channel = getNextCH(input, deviceType);
  free->inNum = input.id;
  free->inIndex = channel;
  free->outIndex = channel;
  free->enable = true;
  logSuccess("Adding slot " + str(free->id) + " inIndex=" + str(channel) +
                 " outIndex=" + str(channel) + " inNum=" + str(free->inNum),
             kTag);
}

void OrvDeviceDsp::checkSlotsOverlap() {
  for (Slot& slot : slots) slot.overlap = false;

  // Two slots in use cannot share an output channel.
  for (Slot& a : slots) {
    for (Slot& b : slots) {
      if (a.id != b.id && a.enable && b.enable && a.outIndex == b.outIndex) {
        a.overlap = true;
        b.overlap = true;
      }
    }
  }

  const Plan* plan = currentPlan(*this);
  if (plan == nullptr) return;
  const std::int64_t dab = plan->dab.index;

  // A DAB slot collides with every VHF slot: the DAB band lies inside VHF band III.
  for (Slot& a : slots) {
    if (!a.enable || a.outIndex != dab) continue;
    logPrint("there is DAB", kTag);
    for (Slot& b : slots) {
      if (&b != &a && b.enable && b.outIndex < dab) {
        a.overlap = true;
        b.overlap = true;
      }
    }
  }

  // With the DAB switch on, the DAB input takes the band: VHF and DAB slots collide with it.
  const std::int64_t dabInput = getInputIndexFromName("DAB");
  if (dabInput == kNoInput) return;
  const Input& input = inputs[static_cast<std::size_t>(dabInput)];
  if (!input.switchdab || !input.switchdab->value) return;
  for (Slot& slot : slots) {
    if (slot.enable && slot.outIndex <= dab) slot.overlap = true;
  }
}

std::vector<Slot> OrvDeviceDsp::getSlotsOfInput(const Input& input) {
  const Plan* plan = currentPlan(*this);
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Slot& slot = slots[i];
    if (!slot.enable || slot.inNum != input.id) continue;
    logPrint("OrvDeviceDsp.getSlotsOfInput -> add slot <" + str(slot.id) + "> to input <" +
                 str(input.id) + ">",
             kTag);
    if (!supportDAB && plan != nullptr && slot.inIndex == plan->dab.index) continue;
    chosen.push_back(i);
  }
  checkSlotsOverlap();
  std::vector<Slot> result;
  result.reserve(chosen.size());
  for (const std::size_t i : chosen) result.push_back(slots[i]);
  return result;
}

std::vector<Input> OrvDeviceDsp::getAvailableInputs() const {
  std::vector<Input> result;
  for (const Input& input : inputs) {
    if (input.support && input.type != InputType::BAND) result.push_back(input);
  }
  return result;
}

std::int64_t OrvDeviceDsp::getInputIdFromName(std::string_view name) const {
  for (const Input& input : inputs) {
    if (input.name == name) {
      logInfo("get id=" + str(input.id) + " from name=" + std::string(name), kTag);
      return input.id;
    }
  }
  logError("no Id from name=" + std::string(name), kTag);
  return 0;
}

std::int64_t OrvDeviceDsp::getBwManIndex() const {
  const auto& choices = extras.fir.availables;
  return std::find(choices.begin(), choices.end(), "MAN") - choices.begin();
}

}  // namespace ixa
