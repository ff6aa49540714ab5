#pragma once
// Models for the editor tests, built on the codec fixtures: the EUROPE plan (VHF 0-7 E05..E12,
// DAB 8, UHF 9-57 E21..E69; LTE 4G 48, 5G 36) attached as the editor frame does.
#include <memory>

#include "core/codec/codec_fixtures.h"
#include "i18n/strings.h"

namespace ixa::editor_test {

using codec_test::europe;
using codec_test::inputJson;
using codec_test::modelJson;
using codec_test::QuietLog;
using codec_test::slotWith;
using codec_test::testPlans;

// Inputs VHF/UHF, UHF, FM, DAB (with its switch off) and AUX; six slots with flags, none in
// use; a DSPUSB device with supportUBflags and supportDAB.
inline std::shared_ptr<OrvDeviceDsp> usbModel() {
  Json inputs = {inputJson(0, "VHF/UHF", "VHFUHF"), inputJson(1, "UHF", "UHF"),
                 inputJson(2, "FM", "BAND"), inputJson(3, "DAB", "BAND", true),
                 inputJson(4, "AUX", "BAND")};
  auto device = std::make_shared<OrvDeviceDsp>(
      OrvDeviceDsp::fromJson(modelJson("versione5", inputs, 6, true)));
  device->setChannelPlans(testPlans());
  return device;
}

// The same device on the newer library, slots 4 and 5 reserved for DAB.
inline std::shared_ptr<OrvDeviceDsp> newLibModel() {
  auto device = usbModel();
  device->newLib.support = true;
  device->newLib.slotdab = {4, 5};
  return device;
}

// English texts for the duration of a test.
struct English {
  English() { LocaleSettings::setLocale(AppLocale::en); }
  ~English() { LocaleSettings::setLocale(AppLocale::en); }
};

}  // namespace ixa::editor_test
