/*
 * Collects version texts into one record: Qt and libusb are asked at run time, while the pcsc-lite
 * version is a macro fixed at compile time.
 */
#include "platform/about/component_versions.h"

#include <libusb.h>
#include <pcsclite.h>

#include <QtGlobal>
#include <string>

#include "utils/app_version.h"

namespace ixa {

ComponentVersions runningComponentVersions() {
  ComponentVersions versions;
  versions.program = std::string(kAppVersion);
  versions.qt = qVersion();
  if (const libusb_version* usb = libusb_get_version(); usb != nullptr) {
    versions.libusb = std::to_string(usb->major) + "." + std::to_string(usb->minor) + "." +
                      std::to_string(usb->micro);
    // A zero nano is left out and rc is appended without a separator: 1.0.26 with rc "-rc1" gives
    // "1.0.26-rc1".
    if (usb->nano != 0) versions.libusb += "." + std::to_string(usb->nano);
    if (usb->rc != nullptr) versions.libusb += usb->rc;
  }
  versions.pcscLite = PCSCLITE_VERSION_NUMBER;
  return versions;
}

}  // namespace ixa
