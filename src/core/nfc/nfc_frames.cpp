/*
 * Builds outgoing frames by setting fields on the caller's command header in place, then passing
 * it with the payload to NfcFrameBuilder; the who-is request is the header alone. Because the
 * header is a non-const reference, the values set here stay in it after the call and go into the
 * next frame built from it unless set again.
 */
#include "nfc/nfc_frames.h"

#include "nfc_management/nfc_frame_builder.h"
#include "nfc_management/nfc_special_command_data.h"

namespace ixa {

std::vector<std::uint8_t> NfcFrames::configWrite(NfcGeneralHeader& writecfgHeader,
                                                 std::int64_t deviceId,
                                                 std::span<const std::uint8_t> image) {
  writecfgHeader.setDeviceID(deviceId);
  return NfcFrameBuilder::configurationFrame(writecfgHeader, image);
}

std::vector<std::uint8_t> NfcFrames::relayWrite(NfcGeneralHeader& writecfgZepdHeader,
                                                std::int64_t deviceId, std::int64_t cfgLength,
                                                std::uint32_t dsqAddress,
                                                std::span<const std::uint8_t> image) {
  // The fields must be set before the build, since the header's bytes are part of the frame.
  writecfgZepdHeader.setDeviceID(deviceId);
  writecfgZepdHeader.SetValue(cfgLength);
  writecfgZepdHeader.SetDSQstartAddress(dsqAddress);
  return NfcFrameBuilder::configurationFrame(writecfgZepdHeader, image);
}

std::vector<std::uint8_t> NfcFrames::whoIs(NfcGeneralHeader& askIDHeader) {
  askIDHeader.SetValue(kWhoIsValue);
  askIDHeader.SetDSQstartAddress(kWhoIsAddress);
  // Copied out, so later changes to the header do not touch the returned frame.
  const auto& bytes = askIDHeader.headerBytes();
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> NfcFrames::userPassword(NfcGeneralHeader& setPswHeader,
                                                  std::uint16_t password) {
  setPswHeader.setDeviceID(kSpecialCommandDeviceId);
  return NfcFrameBuilder::specialCommandFrame(setPswHeader,
                                              NfcSpecialCommandData::setPsw(password));
}

}  // namespace ixa
