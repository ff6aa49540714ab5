// dsptool nfc: the frames the NFC machine writes, one line of upper-case hex each, built by the
// machine's own frame builders with a fresh set of command headers of the flavour.
//   nfc frame ID IMAGE [--reveal] [--flavour F]       direct configuration write of IMAGE to
//                                                     model ID
//   nfc zepd-frame ID IMAGE [--reveal] [--flavour F]  relay write request of IMAGE for model ID
//   nfc psw-frame NEW [--reveal] [--flavour F]        user password frame
// Bytes that carry a password (the image's user and global passwords, the password of psw-frame)
// and the CRC computed over them, which gives them away, show as ** unless --reveal is given.
// IMAGE is a configuration image of model ID, loaded as LOAD loads a file (the layout's length,
// the model byte, the end marker; fields out of range are a warning).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "command_registry.h"
#include "image_arg.h"
#include "models/orv_device_dsp.h"
#include "nfc/nfc_frames.h"
#include "nfc_management/nfc_command_headers.h"
#include "nfc_management/nfc_general_header.h"
#include "utils/cfg_versions.h"
#include "utils/global_var.h"

namespace {

// Bytes at `hidden` positions show as "**".
std::string hexLine(const std::vector<std::uint8_t>& bytes, const std::set<std::size_t>& hidden) {
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(bytes[i]));
    line += line.empty() ? "" : " ";
    line += hidden.count(i) != 0 ? "**" : hex;
  }
  return line;
}

// Positions from `first` to the end of `bytes`.
std::set<std::size_t> tail(const std::vector<std::uint8_t>& bytes, std::size_t first) {
  std::set<std::size_t> positions;
  for (std::size_t i = first; i < bytes.size(); ++i) positions.insert(i);
  return positions;
}

// The model's description, its layout and its image, loaded as LOAD loads a file. The frames
// are only printed: values out of range are a warning, as on the screen.
struct ModelImage {
  std::shared_ptr<ixa::OrvDeviceDsp> device;
  ixa::cfg_version version;
  std::vector<std::uint8_t> image;
};

ModelImage modelImage(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 1);
  const std::string& path = args.at(2, "IMAGE");
  dsptool::selectFlavourOption(args);
  dsptool::ImageArg arg = dsptool::loadImageArg(id, path, "IMAGE");
  dsptool::warnIfOutOfRange(arg.outOfRange, path);
  return {arg.description, arg.version, std::move(arg.image)};
}

// A configuration frame (header, image, CRC) as a line: unless `reveal`, the image's password
// bytes and the CRC show as **.
std::string configurationFrameLine(const std::vector<std::uint8_t>& frame,
                                   const ixa::cfg_version& version, bool reveal) {
  std::set<std::size_t> hidden;
  if (!reveal) {
    for (const auto* offsets : {&version.pswUser, &version.pswGlobal}) {
      for (const std::int64_t offset : *offsets) {
        if (offset >= 0)
          hidden.insert(ixa::NfcGeneralHeader::kSize + static_cast<std::size_t>(offset));
      }
    }
    hidden.merge(tail(frame, frame.size() - 2));
  }
  return hexLine(frame, hidden);
}

int runFrame(const dsptool::Args& args) {
  const ModelImage model = modelImage(args);
  ixa::NfcCommandHeaders headers(ixa::FlavorDefaults().customerId);
  headers.writecfgHeader.SetCFGsize(model.version.end);
  const auto frame =
      ixa::NfcFrames::configWrite(headers.writecfgHeader, model.device->deviceId, model.image);
  std::cout << configurationFrameLine(frame, model.version, args.flag("--reveal")) << '\n';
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
  headers.WritecfgZEPDHeader.SetCFGsize(model.version.end);
  const auto frame = ixa::NfcFrames::relayWrite(headers.WritecfgZEPDHeader, model.device->deviceId,
                                                headers.WritecfgZEPDHeader.payloadLenght() - 2,
                                                address, model.image);
  std::cout << configurationFrameLine(frame, model.version, args.flag("--reveal")) << '\n';
  return 0;
}

int runPswFrame(const dsptool::Args& args) {
  const std::int64_t value =
      dsptool::wholeNumberArg(args.at(1, "NEW"), "NEW", 0, 0xFFFF, /*secret=*/true);
  dsptool::selectFlavourOption(args);
  ixa::NfcCommandHeaders headers(ixa::FlavorDefaults().customerId);
  const auto frame =
      ixa::NfcFrames::userPassword(headers.setPswHeader, static_cast<std::uint16_t>(value));
  std::cout << hexLine(frame, args.flag("--reveal") ? std::set<std::size_t>{}
                                                    : tail(frame, ixa::NfcGeneralHeader::kSize))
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
