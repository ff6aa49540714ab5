// What an NFC reader hands over: a frame from a device's exchange memory (its header, memory map
// and configuration image, as LOAD of an NFC frame decodes it), the NDEF message of a tag's TLV
// area with its text records, and the reader's own answers (APDU status words).
//
// Input: the bytes as read; each parser gets all of them.
// Findings besides crashes: an exception a parser does not promise (std::out_of_range from the
// password reader, NdefFormatError from the NDEF reader, std::invalid_argument from the APDU
// parser, CodecError from decoding).
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "codec/codec_error.h"
#include "fuzz_support.h"
#include "nfc/bloc_nfc.h"
#include "nfc/ndef_text.h"
#include "nfc_management/nfc_general_header.h"
#include "nfc_management/nfc_memory_map.h"
#include "platform/nfc/ndef_reader.h"
#include "platform/nfc/pcsc_apdu.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  fuzz::shipped();
  return 0;
}

namespace {

// The shipped model the frame's device id byte names, else the first.
const OrvDeviceDsp& modelFor(std::span<const std::uint8_t> frame) {
  const auto& models = fuzz::shipped().models;
  if (frame.size() > 1) {
    for (const auto& model : models) {
      if ((model.device.deviceId & 0xFF) == frame[1]) return model.device;
    }
  }
  return models.front().device;
}

void readFrame(std::span<const std::uint8_t> frame) {
  NfcGeneralHeader::generateFromBuffer(frame);
  try {
    NfcGeneralHeader::getPSW(frame);
  } catch (const std::out_of_range&) {
    // promised for a frame too short for the password
  }
  NfcBloc::CheckID(frame, 44);
  NfcBloc::CheckHWFW(frame);
  NfcBloc::getFWrel(frame);
  const std::optional<NfcMemoryMap> map = NfcMemoryMap::generateFromBuffer(frame);
  if (!map) return;
  const fuzz::Shipped& shipped = fuzz::shipped();
  OrvDeviceDsp model = modelFor(frame);
  const cfg_version& version = shipped.versions->getVersionFromName(model.cfgversion);
  try {
    model.fromBufferToDevice(std::span<const std::uint8_t>(map->parameters.payload), version,
                             shipped.plans);
  } catch (const CodecError&) {
    // promised for an image the layout cannot be read from
  }
}

void readNdef(std::span<const std::uint8_t> area) {
  bool needMore = false;
  try {
    const auto location = NdefReader::findMessage(area, needMore);
    if (!location || location->offset > area.size() ||
        location->length > area.size() - location->offset)
      return;  // the tag's reader reads more pages here
    const NfcNdefMessage message =
        NdefReader::parseMessage(area.subspan(location->offset, location->length));
    for (const NfcNdefRecord& record : message.records) {
      decodeNdefText(record);
      ndefRecordShownText(record);
    }
  } catch (const NdefFormatError&) {
    // promised for malformed TLVs and records
  }
  // A record as another platform may hand it over: type "T" and the bytes as its payload.
  const NfcNdefRecord text{1, {'T'}, {area.begin(), area.end()}};
  decodeNdefText(text);
  ndefRecordShownText(text);
}

void readAnswer(std::span<const std::uint8_t> raw) {
  try {
    ApduResponse::parse(raw).statusText();
  } catch (const std::invalid_argument&) {
    // promised under two bytes
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  readFrame(bytes);
  readNdef(bytes);
  readAnswer(bytes);
  return 0;
}
