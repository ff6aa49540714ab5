#pragma once
// An amplifier of the NFC flavour as the virtual card holds it: model 48 (layout versione5), its
// image with hardware and firmware releases set and the passwords given, and the configuration
// frame it publishes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "nfc_management/nfc_general_header.h"
#include "utils/channel_plans.h"
#include "utils/cfg_versions.h"
#include "utils/crc16.h"
#include "utils/global_var.h"
#include "virtual_reader.h"

namespace ixa::pcsc_test {

struct AmplifierTag {
  static constexpr int kModel = 48;
  static constexpr std::uint8_t kHardware = 1;
  static constexpr std::uint8_t kFirmware = 20;  // below the model's fwmin: the old library

  cfg_version layout;
  std::vector<std::uint8_t> image;

  explicit AmplifierTag(std::uint16_t userPassword = 0, std::uint16_t globalPassword = 0,
                        std::uint8_t fill = 0x11) {
    selectFlavor(*flavorByKey("dummy"));
    const CFG_versions versions = CFG_versions::getFromJsonAsset();
    layout = versions.requireVersion("versione5");
    // Model 48's own description encoded: every field within its limits, as a device holds it
    // (dsptool writes nothing else). `fill` varies the first slot's input channel, so two tags
    // differ.
    const auto model = OrvDevice::getFromJsonAsset("assets/configs/devs/" + std::to_string(kModel) + ".json");
    const Channel_Plans plans = Channel_Plans::getFromJsonAsset();
    model->slots.at(0).inIndex = fill % 8;
    image = model->encodeImage(layout, plans.getPlan(0));
    image[static_cast<std::size_t>(layout.relHW)] = kHardware;
    image[static_cast<std::size_t>(layout.relFW)] = kFirmware;
    setPassword(layout.pswUser, userPassword);
    setPassword(layout.pswGlobal, globalPassword);
  }

  void setPassword(const std::vector<std::int64_t>& at, std::uint16_t value) {
    image[static_cast<std::size_t>(at[0])] = static_cast<std::uint8_t>(value & 0xFF);
    image[static_cast<std::size_t>(at[1])] = static_cast<std::uint8_t>(value >> 8);
  }

  std::size_t frameSize() const { return NfcGeneralHeader::kSize + image.size() + 2; }

  std::vector<std::uint8_t> frame() const {
    const NfcGeneralHeader header(1, kModel, FlavorDefaults().customerId, 100, 1,
                                  NfcGeneralHeader::kDirectionAccepted,
                                  static_cast<std::int64_t>(image.size() + 2));
    std::vector<std::uint8_t> bytes(frameSize());
    std::copy(header.headerBytes().begin(), header.headerBytes().end(), bytes.begin());
    std::copy(image.begin(), image.end(), bytes.begin() + NfcGeneralHeader::kSize);
    const std::uint16_t crc = Crc16Helper::compute(image);
    bytes[bytes.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    bytes[bytes.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
    return bytes;
  }

  VirtualCardOptions card() const {
    VirtualCardOptions options;
    options.memory = frame();
    options.deviceId = kModel;
    options.customer = static_cast<int>(FlavorDefaults().customerId);
    options.image = image;
    options.userPasswordOffset = static_cast<std::size_t>(layout.pswUser[0]);
    return options;
  }
};

// A plain NDEF tag with one text record: TLV 03, record D1 01 len "T", status byte, language.
inline std::vector<std::uint8_t> ndefTextTag(const std::string& text) {
  std::vector<std::uint8_t> payload{2, 'e', 'n'};
  payload.insert(payload.end(), text.begin(), text.end());
  std::vector<std::uint8_t> record{0xD1, 0x01, static_cast<std::uint8_t>(payload.size()), 'T'};
  record.insert(record.end(), payload.begin(), payload.end());
  std::vector<std::uint8_t> memory{0x03, static_cast<std::uint8_t>(record.size())};
  memory.insert(memory.end(), record.begin(), record.end());
  memory.push_back(0xFE);
  return memory;
}

}  // namespace ixa::pcsc_test
