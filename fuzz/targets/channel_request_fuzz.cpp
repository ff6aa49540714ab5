// The channel request an installer types (the planning page, dsptool plan --want): the parser,
// the typing help, and the planner and encoder working on what was parsed.
//
// Input: byte 0 picks the shipped model, byte 1 its channel plan, the rest is the request's text,
// one "INPUT=CHANNELS" line per text line.
// Findings besides crashes: an exception other than the promised RequestError, and a plan whose
// filters, put into the model, break the description's rules or cannot be encoded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec/codec_error.h"
#include "codec/device_plan.h"
#include "fuzz_support.h"
#include "models/model_check.h"
#include "planner/channel_request.h"
#include "planner/filter_planner.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  fuzz::shipped();
  return 0;
}

namespace {

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The typing help on each line's channels, as the page offers it at every key.
void typeAlong(const std::vector<std::string>& lines, const PlanChannels& channels) {
  for (const std::string& line : lines) {
    const std::string_view text = std::string_view(line).substr(line.find('=') + 1);
    const std::size_t start = typedChannelStart(text);
    if (start > text.size()) fuzz::fail("the typed channel starts after the text's end");
    for (const std::int64_t index : {std::int64_t{0}, channels.dab(), std::int64_t{20}}) {
      const std::string added = withChannelAdded(text, channels.label(index));
      try {
        parseChannelList(added, channels);
      } catch (const RequestError&) {
        // the text before may have been unreadable already
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const fuzz::Shipped& shipped = fuzz::shipped();
  const OrvDeviceDsp& description = shipped.models[data[0] % shipped.models.size()].device;
  OrvDeviceDsp device = description;
  device.extras.plans.value = data[1] % shipped.plans->plans.size();
  device.setChannelPlans(shipped.plans);
  const PlanChannels channels(*currentPlan(device));
  const std::vector<std::string> lines =
      linesOf(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
  typeAlong(lines, channels);

  ChannelRequest request;
  try {
    request = parseRequest(lines, device, channels);
  } catch (const RequestError&) {
    return 0;
  }
  const FilterPlan plan = planFilters(device, request);
  applyFilterPlan(device, plan);
  const std::vector<std::string> broken =
      checkModelAgainstDescription(device, description, *shipped.plans);
  if (!broken.empty()) fuzz::fail("a planned model breaks its description: " + broken.front());
  const cfg_version* version = shipped.versions->findVersion(device.cfgversion);
  if (version == nullptr) return 0;
  try {
    device.encodeImage(*version, *currentPlan(device));
  } catch (const CodecError& e) {
    fuzz::fail(std::string("a planned model cannot be encoded: ") + e.what());
  }
  return 0;
}
