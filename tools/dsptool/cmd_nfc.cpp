// dsptool nfc: the frames the NFC machine writes, one line of upper-case hex each, built by the
// machine's own frame builders with a fresh set of command headers of the flavour.
//   nfc frame ID IMAGE [--flavour F]       direct configuration write of IMAGE to model ID
//   nfc zepd-frame ID IMAGE [--flavour F]  relay write request of IMAGE for model ID
//   nfc psw-frame NEW [--reveal] [--flavour F]
//                                          user password frame; the password bytes and their CRC
//                                          (which gives the password away) show as ** unless
//                                          --reveal is given
// IMAGE is a raw configuration image file of the model's layout size.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command_registry.h"
#include "models/orv_device_dsp.h"
#include "nfc/nfc_frames.h"
#include "nfc_management/nfc_command_headers.h"
#include "utils/cfg_versions.h"
#include "utils/global_var.h"

namespace {

// Bytes from `hiddenFrom` on show as "**".
std::string hexLine(const std::vector<std::uint8_t>& bytes, std::size_t hiddenFrom) {
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(bytes[i]));
    line += line.empty() ? "" : " ";
    line += i >= hiddenFrom ? "**" : hex;
  }
  return line;
}

// The model's description and its image, checked against the model's layout size; the command
// headers sized for that layout.
struct ModelImage {
  std::shared_ptr<ixa::OrvDeviceDsp> device;
  std::vector<std::uint8_t> image;
  std::int64_t end = 0;
};

ModelImage modelImage(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 1);
  const std::string& path = args.at(2, "IMAGE");
  dsptool::selectFlavourOption(args);
  ModelImage made;
  made.device = dsptool::loadDescription(id);
  const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
  made.end = versions.getVersionFromName(made.device->cfgversion).end;
  made.image = dsptool::readInputFile(path, "IMAGE");
  const auto expected = static_cast<std::size_t>(made.end + 1);
  if (made.image.size() != expected) {
    throw dsptool::ToolError("IMAGE has " + std::to_string(made.image.size()) + " bytes; model " +
                             std::to_string(id) + " (" + made.device->cfgversion + ") takes " +
                             std::to_string(expected));
  }
  return made;
}

int runFrame(const dsptool::Args& args) {
  const ModelImage model = modelImage(args);
  ixa::NfcCommandHeaders headers(ixa::FlavorDefaults().customerId);
  headers.writecfgHeader.SetCFGsize(model.end);
  const auto frame =
      ixa::NfcFrames::configWrite(headers.writecfgHeader, model.device->deviceId, model.image);
  std::cout << hexLine(frame, frame.size()) << '\n';
  return 0;
}

int runZepdFrame(const dsptool::Args& args) {
  const ModelImage model = modelImage(args);
  const auto& text = model.device->dsqCfgAddress;
  std::uint32_t address = 0;
  const char* end = text ? text->data() + text->size() : nullptr;
  if (!text || text->empty() || std::from_chars(text->data(), end, address, 16).ptr != end) {
    throw dsptool::ToolError("model " + std::to_string(model.device->deviceId) +
                             " has no valid dsqCfgAddress: it is not reached through the relay");
  }
  ixa::NfcCommandHeaders headers(ixa::FlavorDefaults().customerId);
  headers.WritecfgZEPDHeader.SetCFGsize(model.end);
  const auto frame = ixa::NfcFrames::relayWrite(headers.WritecfgZEPDHeader, model.device->deviceId,
                                                headers.WritecfgZEPDHeader.payloadLenght() - 2,
                                                address, model.image);
  std::cout << hexLine(frame, frame.size()) << '\n';
  return 0;
}

int runPswFrame(const dsptool::Args& args) {
  const std::string& text = args.at(1, "NEW");
  unsigned value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value > 0xFFFF) {
    throw dsptool::ToolError("NEW must be a whole number from 0 to 65535");
  }
  dsptool::selectFlavourOption(args);
  ixa::NfcCommandHeaders headers(ixa::FlavorDefaults().customerId);
  const auto frame =
      ixa::NfcFrames::userPassword(headers.setPswHeader, static_cast<std::uint16_t>(value));
  std::cout << hexLine(frame, args.flag("--reveal") ? frame.size() : ixa::NfcGeneralHeader::kSize)
            << '\n';
  return 0;
}

int runNfc(const dsptool::Args& args) {
  const std::string& what = args.at(0, "frame, zepd-frame or psw-frame");
  if (what == "frame") return runFrame(args);
  if (what == "zepd-frame") return runZepdFrame(args);
  if (what == "psw-frame") return runPswFrame(args);
  throw dsptool::ToolError("unknown nfc command " + what + " (frame, zepd-frame or psw-frame)");
}

}  // namespace

DSPTOOL_COMMAND("nfc", {.usage = "frame ID IMAGE | zepd-frame ID IMAGE | psw-frame NEW [--reveal]"
                                 " [--flavour ixausb|dummy]",
                        .valueOptions = {"--flavour"},
                        .run = runNfc,
                        .flagOptions = {"--reveal"}});
