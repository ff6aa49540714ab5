/*
 * Plays tags held to the process's simulated reader. Each hold function gets or builds a simulated
 * peer and passes it to hold(), which presents it to the reader and records its name for
 * holding(). Devices are cached per model in one function-local static, shared by the direct and
 * the relay path. start() has to run before the process's reader is first requested, because the
 * choice is fixed from then on.
 */
#include "platform/nfc/nfc_demo.h"

#include <map>
#include <memory>

#include "nfc/sim/nfc_sim_model.h"
#include "nfc/sim/nfc_sim_ndef_tag.h"
#include "nfc/sim/nfc_sim_reader.h"
#include "nfc/sim/nfc_sim_relay.h"
#include "platform/nfc/nfc_tag_access_factory.h"
#include "utils/debug_console.h"

namespace ixa::nfc_demo {

namespace {

constexpr const char* kTag = "nfc_demo";

struct DemoTags {
  std::map<std::int64_t, std::shared_ptr<SimulatedNfcDevice>> devices;
  std::string holding;
};

DemoTags& tags() {
  static DemoTags demo;
  return demo;
}

// Null unless the simulated reader is selected. The first call in demo mode also creates the
// process's reader, through processNfcTagAccess().
std::shared_ptr<SimulatedNfcReader> reader() {
  if (!active()) return nullptr;
  return std::dynamic_pointer_cast<SimulatedNfcReader>(processNfcTagAccess());
}

// The cache key is the model alone, so `flavor` matters only until a device has been made for it.
// A failed attempt is not stored, and the next call tries again.
std::shared_ptr<SimulatedNfcDevice> deviceOf(std::int64_t modelId, const CustomDefaults& flavor) {
  auto& devices = tags().devices;
  const auto found = devices.find(modelId);
  if (found != devices.end()) return found->second;
  auto made = simulatedDeviceOf(modelId, flavor);
  if (made) devices.emplace(modelId, made);
  return made;
}

void hold(std::shared_ptr<NfcSimPeer> tag, std::string name) {
  auto simulated = reader();
  // Without the simulated reader nothing is presented and the recorded name stays as it was.
  if (!simulated) return;
  logInfo("DEMO: holding " + name + " to the reader", kTag);
  simulated->present(std::move(tag));
  tags().holding = std::move(name);
}

}  // namespace

void start() { selectNfcReader(NfcReaderChoice::Simulated); }

bool active() { return selectedNfcReader() == NfcReaderChoice::Simulated; }

std::string holding() { return tags().holding; }

bool holdDevice(std::int64_t modelId, const CustomDefaults& flavor) {
  auto device = deviceOf(modelId, flavor);
  if (!device) {
    logError("DEMO: no simulated device for model " + std::to_string(modelId), kTag);
    return false;
  }
  hold(device, "device " + std::to_string(modelId));
  return true;
}

bool holdRelay(std::int64_t wiredModelId, const CustomDefaults& flavor) {
  auto device = deviceOf(wiredModelId, flavor);
  if (!device) {
    logError("DEMO: no simulated device for model " + std::to_string(wiredModelId), kTag);
    return false;
  }
  // The relay is new on each call, but its device is the cached one, so holdDevice() for the same
  // model presents that same object.
  hold(std::make_shared<SimulatedZepdRelay>(device),
       "relay wired to device " + std::to_string(wiredModelId));
  return true;
}

void holdTextTag(const std::string& text) {
  hold(std::make_shared<SimulatedNdefTag>(SimulatedNdefTag::text(text)), "text tag");
}

void takeAway() {
  auto simulated = reader();
  if (!simulated) return;
  logInfo("DEMO: tag taken away", kTag);
  simulated->takeAway();
  // Cleared only once the reader was told, so that holding() follows what was last presented.
  tags().holding.clear();
}

}  // namespace ixa::nfc_demo
