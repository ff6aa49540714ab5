#pragma once
// A simulated device for a shipped model: the model's description encoded with its layout and
// channel plan, its releases set to fit the model's firmware library, no user password. What the
// demo puts in front of the simulated reader.
#include <cstdint>
#include <memory>

#include "nfc/sim/nfc_sim_device.h"
#include "utils/global_var.h"

namespace ixa {

// Nothing when the flavour has no description of `modelId` (or it describes no DSP device).
// Reads the description, layouts and channel plans from the asset bundle.
std::shared_ptr<SimulatedNfcDevice> simulatedDeviceOf(std::int64_t modelId,
                                                      const CustomDefaults& flavor);

}  // namespace ixa
