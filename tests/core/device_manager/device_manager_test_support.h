#pragma once
// Pieces shared by the device manager tests: a throw-away folder, a PDF writer that puts a
// stand-in report on disk, and the shipped descriptions turned into configuration images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "services/pdf_report_writer.h"
#include "services/std_file_store.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"

namespace ixa::device_manager_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder final {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("ixa-dm-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Names of everything in the folder, hidden files included, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A report that names only its device: what the bloc hands on is all these tests look at.
inline InstallationReport reportNamed(std::string name) {
  InstallationReport report;
  report.deviceName = std::move(name);
  return report;
}

// Writes a small stand-in for the report through the atomic file store, so that where the
// report lands (or does not) can be checked on disk without Qt.
class StandInPdfWriter final : public PdfReportWriter {
 public:
  FileWriteResult writeReport(const std::string& path, const InstallationReport& report) override {
    const std::string text = "%PDF stand-in\n" + report.deviceName + "\n";
    return files_.writeAll(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }

 private:
  StdFileStore files_;
};

inline std::string descriptionPath(std::int64_t number) {
  return "assets/configs/devs/" + std::to_string(number) + ".json";
}

// A shipped description, as the logic object loads it.
inline OrvDeviceDsp description(std::int64_t number, const CustomDefaults& flavor) {
  const auto model = OrvDevice::getFromJsonAsset(descriptionPath(number), flavor);
  if (!model) throw std::runtime_error("no shipped description " + std::to_string(number));
  return *model;
}

inline const cfg_version& versionOf(const OrvDeviceDsp& model) {
  static const CFG_versions versions = CFG_versions::getFromJsonAsset();
  return versions.getVersionFromName(model.cfgversion);
}

inline const Channel_Plans& shippedPlans() {
  static const Channel_Plans plans = Channel_Plans::getFromJsonAsset();
  return plans;
}

// The configuration image of `model` for its layout version and current plan. Taken by value:
// encoding may touch the model.
inline std::vector<std::uint8_t> imageOf(OrvDeviceDsp model) {
  return model.encodeImage(versionOf(model), shippedPlans().getPlan(model.extras.plans.value));
}

// An NFC memory map around `image`: a 16-byte header of any content, then the image.
inline std::vector<std::uint8_t> withNfcHeader(const std::vector<std::uint8_t>& image) {
  std::vector<std::uint8_t> buffer{0xA5, 0x10, 0x02, 0x41, 0x00, 0x00, 0x00, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  buffer.insert(buffer.end(), image.begin(), image.end());
  return buffer;
}

}  // namespace ixa::device_manager_test
