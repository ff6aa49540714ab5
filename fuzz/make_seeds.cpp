// Writes the seed corpora (corpus/<target>/) from the shipped data: each description's own image,
// the layouts, plans, descriptions and catalogues as shipped, NFC frames and tag areas around the
// images, and a few requests and settings values. Run once after the shipped data changed:
//   build-fuzz/bin/make_seeds fuzz/corpus
// Files are named after what they hold, so a rerun replaces them instead of adding copies.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "nfc/nfc_frames.h"
#include "nfc_management/nfc_command_headers.h"
#include "utils/asset_root.h"

using namespace ixa;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

fs::path g_root;

void write(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path folder = g_root / target;
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The description's own values as an image, with the plan its extras select.
Bytes imageOf(const fuzz::ShippedModel& model) {
  OrvDeviceDsp device = model.device;
  const cfg_version& version = fuzz::shipped().versions->requireVersion(device.cfgversion);
  return device.encodeImage(version, fuzz::shipped().plans->getPlan(device.extras.plans.value));
}

// "ixa_3_44": the flavour folder, the model's position and its id (the second generation of a
// model shares its id).
std::string label(const fuzz::ShippedModel& model, std::size_t index) {
  return model.folder + "_" + std::to_string(index) + "_" + std::to_string(model.device.deviceId);
}

// A Type 2 tag's TLV area holding one NDEF Text record.
Bytes ndefTextArea(const std::string& language, const std::string& words) {
  const Bytes payload = Bytes{static_cast<std::uint8_t>(language.size())} + text(language) + text(words);
  const Bytes record = Bytes{0xD1, 0x01, static_cast<std::uint8_t>(payload.size()), 'T'} + payload;
  return Bytes{0x03, static_cast<std::uint8_t>(record.size())} + record + Bytes{0xFE};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds CORPUS_FOLDER\n";
    return 2;
  }
  g_root = argv[1];
  fuzz::initialize();
  const fuzz::Shipped& shipped = fuzz::shipped();
  const fs::path configs = assetPath("assets/configs");

  for (std::size_t i = 0; i < shipped.models.size(); ++i) {
    const fuzz::ShippedModel& model = shipped.models[i];
    const Bytes image = imageOf(model);
    const auto index = static_cast<std::uint8_t>(i);
    write("config_image", label(model, i), Bytes{index} + image);
    write("layout_json", label(model, i),
          text(shipped.versions->requireVersion(model.device.cfgversion).toJson().dump()) +
              Bytes{0} + image);
    write("plan_json", label(model, i), fileBytes(configs / "channel_plans.json") + Bytes{0, index} + image);
    // A configuration frame as the device's tag holds it: header, image, CRC.
    NfcCommandHeaders headers(0);
    headers.writecfgHeader.SetCFGsize(static_cast<std::int64_t>(image.size()) - 1);
    const Bytes frame = NfcFrames::configWrite(headers.writecfgHeader, model.device.deviceId & 0xFF, image);
    write("nfc_frame", label(model, i), frame);
    // The programmer's read: the image in ten packets, then answers that let every step pass.
    write("usb_reply", label(model, i), image + Bytes(640 - image.size(), 0) + Bytes(64, 0xFF));
    std::string request;
    for (const Input& input : model.device.inputs) request += input.name + "=21-24, 30>40 E05\n";
    write("channel_request", label(model, i), Bytes{index, 0} + text(request + "DAB"));
  }
  write("layout_json", "cfg_versions", fileBytes(configs / "cfg_versions.json"));
  for (const auto& entry : fs::recursive_directory_iterator(configs)) {
    if (entry.path().extension() != ".json" || entry.path().filename() == "cfg_versions.json")
      continue;
    const std::string name = entry.path().parent_path().filename().string() + "_" +
                             entry.path().stem().string();
    write("description_json", name, fileBytes(entry.path()));
  }
  write("plan_json", "one_plan", text(shipped.plans->plans.front().toJson().dump()));
  write("nfc_frame", "ndef_text", ndefTextArea("en", "Your device is ok"));
  write("nfc_frame", "apdu_ok", Bytes{0x90, 0x00});
  write("nfc_session", "read_frame", fileBytes(g_root / "nfc_frame" / label(shipped.models[2], 2)));
  write("nfc_session", "test_tag", ndefTextArea("it", "Prova") + Bytes(16, 0x01));
  write("settings_values", "values",
        text("fr_FR.UTF-8\nen-Latn-GB\nit_IT@euro\nC\nsystem\nit\n/home/user/DSP 44_20261215.txt\n") +
            Bytes{0} + fileBytes(configs / "collaudo_settings.json"));
  return 0;
}
