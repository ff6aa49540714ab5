// Channel plans from outside (the plans file): decoding, writing back, the channel table and
// names a plan gives, and a shipped model's image decoded and encoded with the plans.
//
// Input: the plans' JSON text (a whole file with "plans", or one plan), a 0 byte, an image for
// the shipped model picked by its first byte.
// Findings besides crashes: an exception a reader does not promise (JsonDecodeError from
// decoding, std::out_of_range from the table, CodecError from the codec, RequestError from the
// channel names), and plans that do not come back the same from their JSON form.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "codec/codec_error.h"
#include "fuzz_support.h"
#include "planner/channel_request.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  fuzz::shipped();
  return 0;
}

namespace {

std::optional<Channel_Plans> plansOf(const Json& json) {
  try {
    if (json.is_object() && json.contains("plans")) return Channel_Plans::fromJson(json);
    return Channel_Plans{{Plan::fromJson(json)}};
  } catch (const JsonDecodeError&) {
    return std::nullopt;
  }
}

void nameChannels(const Plan& plan) {
  try {
    plan.buildLookUpTable();
  } catch (const std::out_of_range&) {
    return;  // promised for a DAB band without two edges
  }
  const PlanChannels channels(plan);
  channels.rangeText();
  for (const std::int64_t index : {plan.vhf.lower, plan.vhf.upper, plan.dab.index, plan.uhf.lower,
                                   plan.uhf.upper, std::int64_t{-1}}) {
    const std::string label = channels.label(index);
    channels.find(label);
  }
  for (const char* token : {"21", "E21", "e5", "DAB", "R12", "0", "99999999999999999999"})
    channels.find(token);
  try {
    parseChannelList("5-12 21>40, 22-24>50 DAB", channels);
  } catch (const RequestError&) {
    // promised for channels the plan does not have
  }
}

void codeImage(const std::shared_ptr<const Channel_Plans>& plans,
               std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  const fuzz::Shipped& shipped = fuzz::shipped();
  OrvDeviceDsp model = shipped.models[bytes[0] % shipped.models.size()].device;
  const cfg_version* version = shipped.versions->findVersion(model.cfgversion);
  if (version == nullptr) return;
  model.setChannelPlans(plans);
  try {
    model.fromBufferToDevice(bytes.subspan(1), *version, plans);
    model.encodeImage(*version, plans->getPlan(model.extras.plans.value));
  } catch (const CodecError&) {
    // promised for an image the codec cannot read, or a plan it cannot number channels with
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TextAndBytes input = fuzz::splitAtZero(data, size);
  const std::optional<Json> json = fuzz::parsedJson(input.text);
  if (!json) return 0;
  const std::optional<Channel_Plans> plans = plansOf(*json);
  if (!plans) return 0;
  const Json written = plans->toJson();
  try {
    if (Channel_Plans::fromJson(written).toJson() != written)
      fuzz::fail("channel plans changed on their way through JSON");
  } catch (const JsonDecodeError& e) {
    fuzz::fail(std::string("the plans' own JSON form does not decode: ") + e.what());
  }
  for (const Plan& plan : plans->plans) nameChannels(plan);
  if (!plans->plans.empty())
    codeImage(std::make_shared<const Channel_Plans>(*plans), input.bytes);
  return 0;
}
