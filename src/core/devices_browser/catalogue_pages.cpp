/*
 * Turns a decoded catalogue into pages and rows, and refreshes the shared list of USB devices on
 * the way. buildCataloguePages skips hidden categories and has buildCategoryRows make each
 * remaining page. Building a USB category has side effects: it empties and refills
 * orvDeviceUsbList and runs an attach test for each device.
 */
#include "devices_browser/catalogue_pages.h"

#include <exception>

#include "usb/usb_utils.h"
#include "utils/debug_console.h"

namespace ixa {

namespace {
constexpr const char* kTag = "devices_browser";
}

bool isHiddenCategory(const std::string& name) { return name.find("NO NFC") != std::string::npos; }

bool isUsbCategory(const std::string& name) { return name.find("USB") != std::string::npos; }

AppIcon leadingIcon(OrvDeviceType type) {
  switch (type) {
    case OrvDeviceType::DSPUSB:
      return AppIcon::Usb;
    case OrvDeviceType::DSPZEPD:
      return AppIcon::GasMeter;
    default:
      return AppIcon::Device;
  }
}

std::optional<AppIcon> trailingIcon(OrvDeviceType type, bool attached) {
  if (type != OrvDeviceType::DSPUSB) return std::nullopt;
  return attached ? AppIcon::CheckCircle : AppIcon::CancelCircle;
}

std::vector<CatalogueRow> buildCategoryRows(const OrvDeviceCategory& category) {
  const bool usb = isUsbCategory(category.name);
  if (usb) {
    orvDeviceUsbList().clear();
    logWarning("[USB LIST] cleared", kTag);
  }
  std::vector<CatalogueRow> rows;
  rows.reserve(category.devices.size());
  for (const OrvDevice& device : category.devices) {
    bool attached = false;
    if (usb) {
      try {
        OrvDeviceUsb entry{device.name, kOrvUsbVendorId, device.deviceId, false};
        // The entry goes in before the attach test, still marked as not attached. If the test
        // throws, the device stays listed with that mark and its row is still built, so one
        // failing device does not cost the others theirs.
        orvDeviceUsbList().push_back(entry);
        logWarning("[USB LIST] added " + device.name, kTag);
        attached = orvUsbCheckIfAttached(entry);
        orvDeviceUsbList().back().attached = attached;
      } catch (const std::exception& e) {
        logError(std::string("ERRORE _genTabViewItem: ") + e.what(), kTag);
        attached = false;
      }
    }
    rows.push_back(
        {device, leadingIcon(device.type), trailingIcon(device.type, attached), attached});
  }
  return rows;
}

std::vector<CataloguePage> buildCataloguePages(const OrvDeviceCategoryList& catalogue) {
  std::vector<CataloguePage> pages;
  for (const OrvDeviceCategory& category : catalogue.categories) {
    // Skipping comes before the rows are built, so a hidden category whose name also contains
    // "USB" neither clears nor fills the shared list.
    if (isHiddenCategory(category.name)) continue;
    pages.push_back({category.name, buildCategoryRows(category)});
  }
  return pages;
}

std::optional<OrvDevice> findCatalogueDevice(const OrvDeviceCategoryList& catalogue,
                                             std::int64_t deviceId) {
  for (const OrvDeviceCategory& category : catalogue.categories) {
    for (const OrvDevice& device : category.devices) {
      if (device.deviceId == deviceId) return device;
    }
  }
  return std::nullopt;
}

}  // namespace ixa
