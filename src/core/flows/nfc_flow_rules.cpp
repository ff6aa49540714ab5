/*
 * Holds the decisions behind NFC reads and writes as functions that take the model, state or
 * timings and return an event, picture, password pair or log lines. Reads and writes branch alike:
 * a model without nfconboard starts a session, a DSPZEPD device goes through the relay with a
 * length and start address, and the rest are addressed directly. Both relay branches take their
 * address from dsqStartAddress.
 */
#include "flows/nfc_flow_rules.h"

#include <charconv>
#include <span>
#include <stdexcept>

#include "nfc_management/nfc_general_header.h"
#include "utils/debug_console.h"
#include "utils/time_span.h"

namespace ixa {

namespace {

constexpr const char* kTag = "device_manager";

std::string onOff(bool value) { return value ? "true" : "false"; }

}  // namespace

// Any kind other than DSPNFC and DSPZEPD gets the KMX picture, here and in handOverPicture.
std::string approachPicture(const CustomDefaults& flavor, OrvDeviceType kind) {
  switch (kind) {
    case OrvDeviceType::DSPNFC:
      return flavor.assetDspApproach;
    case OrvDeviceType::DSPZEPD:
      return flavor.assetZepdApproach;
    default:
      return flavor.assetKmxApproach;
  }
}

std::string handOverPicture(const CustomDefaults& flavor, OrvDeviceType kind) {
  switch (kind) {
    case OrvDeviceType::DSPNFC:
      return flavor.assetDspHandOver;
    case OrvDeviceType::DSPZEPD:
      return flavor.assetZepdHandOver;
    default:
      return flavor.assetKmxHandOver;
  }
}

std::uint32_t dsqStartAddress(const OrvDeviceDsp& model) {
  if (!model.dsqCfgAddress) {
    logError("dsqCfgAddress missing: relay start address 0", kTag);
    return 0;
  }
  std::string_view text = *model.dsqCfgAddress;
  // std::from_chars does not accept a "0x" prefix in base 16, so it is cut off first.
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  std::uint32_t address = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), address, 16);
  // Parsing stops at the first character that is not a hex digit, so the end must be checked too.
  // "0x1F40" gives 8000, while "1F4G" stops at the G and is refused. A number too large for 32
  // bits sets the error and also ends as 0.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    logError("dsqCfgAddress \"" + *model.dsqCfgAddress + "\" is not hexadecimal: address 0", kTag);
    return 0;
  }
  return address;
}

NfcEvent nfcReadEvent(const OrvDeviceDsp& model, OrvDeviceType kind, NfcCommandHeaders& headers) {
  // Set before the branches, so the header carries the device id whichever event is returned.
  headers.readcfgHeader.setDeviceID(model.deviceId);
  logInfo("FULL PROCEDURE->StartNfcReadSession (nfconboard=" + onOff(model.nfconboard) +
              ", type=" + toString(kind) + ", version=" + model.cfgversion + ")",
          kTag);
  // Tested before the kind, so even a DSPZEPD device gets a plain session when nfconboard is off.
  if (!model.nfconboard) return NfcEvent_StartReadSession{};
  if (kind == OrvDeviceType::DSPZEPD) {
    // The length comes from writecfgHeader here, while the relay write below takes its own from
    // WritecfgZEPDHeader.
    const std::int64_t length = headers.writecfgHeader.payloadLenght() - 2;
    const std::uint32_t address = dsqStartAddress(model);
    logInfo(">>>>>> ZEPD READ (" + std::to_string(length) + " bytes from " +
                std::to_string(address) + ") <<<<<<",
            kTag);
    return NfcEvent_ReadThroughZEPD{model.deviceId, model.jumpNfcAck, length, address};
  }
  return NfcEvent_ReadDirect{model.deviceId, model.jumpNfcAck, model.newLib.support,
                             model.newLib.fwmin};
}

NfcEvent nfcWriteEvent(const OrvDeviceDsp& model, OrvDeviceType kind, std::int64_t catalogueId,
                       std::vector<std::uint8_t> image, NfcCommandHeaders& headers) {
  // The size is logged before any branch moves the image into its event.
  logInfo("FULL PROCEDURE->StartWriteSession of " + std::to_string(image.size()) + " bytes", kTag);
  if (!model.nfconboard) return NfcEvent_StartWriteSession{std::move(image)};
  if (kind == OrvDeviceType::DSPZEPD) {
    // Unlike a read, a write touches the read header only on the relay path.
    headers.readcfgHeader.setDeviceID(model.deviceId);
    const std::int64_t length = headers.WritecfgZEPDHeader.payloadLenght() - 2;
    const std::uint32_t address = dsqStartAddress(model);
    logInfo(">>>>>> ZEPD WRITE (" + std::to_string(length) + " bytes from " +
                std::to_string(address) + ") <<<<<<",
            kTag);
    return NfcEvent_WriteThroughZEPD{model.deviceId, model.jumpNfcAck, length, address,
                                     std::move(image)};
  }
  logNewLib("Writing: 1stLevelID=" + std::to_string(catalogueId) + " deviceID=" +
                std::to_string(model.deviceId) + " newlibSupport=" + onOff(model.newLib.support),
            kTag);
  return NfcEvent_WriteDirect{model.deviceId, std::move(image), model.jumpNfcAck,
                              model.newLib.support, model.newLib.fwmin};
}

std::optional<DevicePasswords> passwordsOf(const NfcState& state, const cfg_version& version) {
  // Points into the frame owned by `state`, so nothing is copied. It stays null for a state that
  // carries no frame, which is then refused below.
  const std::vector<std::uint8_t>* frame = nullptr;
  if (const auto* read = state.as<NfcState_ReadedContent>()) frame = &read->bytes;
  if (const auto* psw = state.as<NfcState_ReadForPsw>()) frame = &psw->bytes;
  if (const auto* held = state.as<NfcState_ReadForPsw_iOS>()) frame = &held->readFrame;
  // The frame must be longer than its header, otherwise there is no image and the subspan could
  // start past the end.
  if (frame == nullptr || frame->size() <= NfcGeneralHeader::kSize) return std::nullopt;
  const std::span<const std::uint8_t> image =
      std::span<const std::uint8_t>(*frame).subspan(NfcGeneralHeader::kSize);
  // The layout reader gives 0 for an image too short for a field, which would read as "not
  // protected": such a frame is refused instead.
  for (const auto* offsets : {&version.pswUser, &version.pswGlobal}) {
    // Offsets count from the start of the image, not of the frame. With the 16-byte header, a
    // frame of 20 bytes leaves an image of 4, so offsets 0 to 3 pass and 4 is refused. The sign is
    // tested before the cast, which would turn a negative offset into a huge one.
    for (const std::int64_t offset : *offsets) {
      if (offset < 0 || static_cast<std::size_t>(offset) >= image.size()) {
        logError(
            "password fields not in the frame read (" + std::to_string(frame->size()) + " bytes)",
            kTag);
        return std::nullopt;
      }
    }
  }
  try {
    return DevicePasswords{version.getUserPsw(image), version.getGblPsw(image)};
  } catch (const std::out_of_range& e) {
    // An out_of_range from the getters gets the same answer as a failed check above: no passwords,
    // rather than an exception in the caller.
    logError(std::string("password fields not in the frame read: ") + e.what(), kTag);
    return std::nullopt;
  }
}

std::vector<std::string> nfcTimingLines(const NfcWorkingData& data, TimeStamp t4) {
  // All four stamps are dereferenced below, so one missing stamp means no lines at all.
  if (!data.tagFound || !data.writeStarted || !data.writeEnded || !data.ackRead) return {};
  const auto passed = [](TimeStamp from, TimeStamp to) {
    return std::to_string(Time_GetPassed(from, to)) + "ms";
  };
  // Each interval starts at the stamp where the previous one ended, and the total runs from
  // tagFound straight to t4.
  return {"TIME: Request=" + passed(*data.tagFound, *data.writeStarted) +
              " Read=" + passed(*data.writeStarted, *data.writeEnded) + " Write=" +
              passed(*data.writeEnded, *data.ackRead) + " Ack=" + passed(*data.ackRead, t4),
          "TIME TOTAL=" + passed(*data.tagFound, t4)};
}

OrvDevice wrongDeviceTarget(const std::string& foundName, std::int64_t foundId) {
  // The search is case-sensitive and matches anywhere in the name. DSPZEPD is not a possible
  // result here; whoIsTarget is what assigns that kind.
  const OrvDeviceType kind =
      foundName.find("DS") != std::string::npos ? OrvDeviceType::DSPNFC : OrvDeviceType::KMXNFC;
  return OrvDevice{foundName, foundId, kind};
}

}  // namespace ixa

namespace ixa {

// The DSPZEPD kind matters beyond the label: given to nfcReadEvent or nfcWriteEvent with a model
// that has nfconboard set, it selects the relay events.
OrvDevice whoIsTarget(const std::string& name, std::int64_t deviceId) {
  return OrvDevice{"(ZEPD) --> " + name, deviceId, OrvDeviceType::DSPZEPD};
}

}  // namespace ixa
