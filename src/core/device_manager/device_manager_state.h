#pragma once
// What DeviceManagerBloc tells the device manager screen.
//
// Equality is by kind: two states of the same kind are equal whatever they hold, except
// DeviceManagerStateWrongDevice, which compares fw and fwmin. A state equal to the current one is
// not emitted again, which is why every event starts with DeviceManagerStateIdle.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "codec/image_check.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/one_of.h"

namespace ixa {

struct DeviceManagerStateIdle {
  bool operator==(const DeviceManagerStateIdle&) const { return true; }
};

struct DeviceManagerStateLoading {
  bool operator==(const DeviceManagerStateLoading&) const { return true; }
};

// A model ready to show: its description, with a device's memory decoded into it when one was
// given. The screen takes this model as the one it shows and edits.
struct DeviceManagerStateLoaded {
  std::shared_ptr<OrvDeviceDsp> device;
  std::shared_ptr<const Channel_Plans> channelPlans;
  std::shared_ptr<const CFG_versions> cfgVersions;
  // The decoded image's fields outside the description's limits (a notice names them too).
  std::vector<ImageFieldProblem> outOfRange = {};

  bool operator==(const DeviceManagerStateLoaded&) const { return true; }
};

struct DeviceManagerStateError {
  std::int64_t code = -1;
  std::string reason;  // why the load failed, naming the file where one is at fault (for the log)

  bool operator==(const DeviceManagerStateError&) const { return true; }
};

// The device's firmware does not match the new-library setting of its description; the decoded
// values were dropped.
struct DeviceManagerStateWrongDevice {
  std::int64_t fwmin = 0;  // lowest firmware release of the description's new library
  std::int64_t fw = 0;     // firmware release read from the device
  std::string message;     // translated explanation for the user

  bool operator==(const DeviceManagerStateWrongDevice& other) const {
    return fw == other.fw && fwmin == other.fwmin;
  }
};

struct DeviceManagerStatePdfCreated {
  bool operator==(const DeviceManagerStatePdfCreated&) const { return true; }
};

// A configuration file read back: 16 filler bytes (1 to 16) standing for the NFC header, then
// the file, with its release fields cleared. The screen posts it back in a LoadDevice.
struct DeviceManagerStateConfigLoaded {
  std::vector<std::uint8_t> buffer;

  bool operator==(const DeviceManagerStateConfigLoaded&) const { return true; }
};

class DeviceManagerState
    : public OneOf<DeviceManagerStateIdle, DeviceManagerStateLoading, DeviceManagerStateLoaded,
                   DeviceManagerStateError, DeviceManagerStateWrongDevice,
                   DeviceManagerStatePdfCreated, DeviceManagerStateConfigLoaded> {
 public:
  using OneOf::OneOf;
  DeviceManagerState() = default;  // DeviceManagerStateIdle

  // "DeviceManagerStateIdle", "DeviceManagerStateLoaded { DeviceManagerStateLoaded }", ...
  std::string toString() const;
  bool operator==(const DeviceManagerState&) const = default;
};

}  // namespace ixa
