#pragma once
// The in-memory model of one DSP device: the structure and limits come from its description
// file, the values from the device's memory once it has been read.
//
// Guarantees: fromJson is strict and all-or-nothing (a missing required key, a wrong type or an
// unknown enumeration text throws JsonDecodeError naming the key path; no partial model).
// Optional values stay absent, never silently zero or false.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/dsp_sub_models/dsp_extras.h"
#include "models/dsp_sub_models/dsp_info.h"
#include "models/dsp_sub_models/dsp_input.h"
#include "models/dsp_sub_models/dsp_newlib.h"
#include "models/dsp_sub_models/dsp_output.h"
#include "models/dsp_sub_models/dsp_slot.h"
#include "models/orv_device.h"
#include "utils/json_helper.h"

namespace ixa {

class Channel_Plans;
struct cfg_version;
struct Plan;

struct OrvDeviceDsp : OrvDevice {
  // Value a 16-bit password can never take: no password available.
  static constexpr std::int64_t kNoPassword = 100000;
  // getInputIndexFromName's answer when no input matches.
  static constexpr std::int64_t kNoInput = 255;

  std::vector<Input> inputs;  // position = input number used by slots and by the image
  std::vector<std::int64_t> slotAvailableBands;  // entry k: channels of a slot with bandIndex k
  std::vector<Slot> slots;                       // position = slot record number in the image
  std::vector<Output> outputs;
  Extras extras;
  Info info;
  std::string cfgversion;  // layout version name of the device memory
  bool nfconboard = false;
  std::string link2manual;
  bool jumpNfcAck = false;
  bool supportDAB = false;
  std::optional<std::string> dsqCfgAddress;  // hex start address used through the ZEPD relay
  std::optional<bool> supportUBflags;
  std::optional<std::int64_t> freqOffset;  // needed by layout version 5
  Newlib newLib;
  // Attached by setChannelPlans; absent after loading. Not part of the JSON form.
  std::shared_ptr<const Channel_Plans> channelPlans;

  static OrvDeviceDsp fromJson(const Json& json);
  // Same keys and nesting as the description, except that newLib has no inWithDab and
  // extras.threshold no step; absent optional values are written as null.
  Json toJson() const;

  void setChannelPlans(std::shared_ptr<const Channel_Plans> plans);

  // Position of the first input whose name contains `text`, else kNoInput.
  std::int64_t getInputIndexFromName(std::string_view text) const;

  // The user / global password in a configuration image: 16 bits, low byte at the first
  // offset of version.pswUser / pswGlobal. kNoPassword for an empty image or a layout version
  // the codec does not know. Offsets outside the image throw std::out_of_range naming the
  // field and the offset. Nothing read is ever logged.
  static std::int64_t getPswUsrOnly(const cfg_version& version,
                                    std::span<const std::uint8_t> image);
  static std::int64_t getPswGblOnly(const cfg_version& version,
                                    std::span<const std::uint8_t> image);

  // The configuration codec and the slot channel arithmetic join here (src/core/codec).

  // Overwrites the model's values with what the configuration image holds, at the offsets of
  // `version`. The image itself selects the plan its slot frequencies belong to: its channel plan
  // byte (`chplan`, read before the slots) numbers a plan of `plans`; a number beyond the list,
  // or a layout without `chplan`, gives the first plan. This is the only decoding entry: the plan
  // of the model before decoding may not be the one the image was written with, so no caller
  // picks a plan itself. The DAB re-mapping reads the attached channelPlans, else `plans`. An
  // absent image changes nothing. Throws CodecError when `plans` holds no plan. Not
  // transactional: a CodecError (image too short, record number beyond the model's lists,
  // layout key the version needs) leaves what was already set.
  void fromBufferToDevice(std::optional<std::span<const std::uint8_t>> image,
                          const cfg_version& version, std::shared_ptr<const Channel_Plans> plans);
  // The configuration image of the model, `version.end` + 1 values; one-byte fields hold the
  // model's value as is (callers keep the low 8 bits; a value that does not fit was logged).
  // An unrecognised version yields {0}. Version 5 sets the first input's type to VHFUHF.
  // Throws CodecError where the layout or the model cannot give a whole image.
  std::vector<std::int64_t> fromDeviceToBuffer(const cfg_version& version, const Plan& plan);
  // fromDeviceToBuffer as bytes (low 8 bits), the form sent to a device or saved to a file. Throws
  // CodecError for an unrecognised version and for a version whose name is not the model's
  // cfgversion: an image is never made with another layout than the device's own.
  std::vector<std::uint8_t> encodeImage(const cfg_version& version, const Plan& plan);

  // Channel a new slot of `input` should start on, in the current plan. Throws CodecError
  // without channel plans attached.
  std::int64_t getNextCH(const Input& input, OrvDeviceType deviceType) const;
  // Puts the first slot not in use on `input` at getNextCH; does nothing when all are in use.
  void assignFreeSlot(const Input& input, OrvDeviceType deviceType);
  // Recomputes every slot's overlap flag.
  void checkSlotsOverlap();
  // Copies of the slots in use on `input`, taken after checkSlotsOverlap (so their overlap
  // flags are current); DAB slots are left out on models without supportDAB.
  std::vector<Slot> getSlotsOfInput(const Input& input);
  // Copies of the inputs a slot may be put on: supported and not BAND, in list order.
  std::vector<Input> getAvailableInputs() const;
  // id of the first input named exactly `name`; 0 (logged as an error) when none is.
  std::int64_t getInputIdFromName(std::string_view name) const;
  // Position of "MAN" in extras.fir.availables, or the list's length.
  std::int64_t getBwManIndex() const;

  bool operator==(const OrvDeviceDsp&) const = default;
};

}  // namespace ixa
