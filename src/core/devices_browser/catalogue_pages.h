#pragma once
// What the catalogue browser draws from a loaded catalogue: one page per shown category, one row
// per device with its icons and attach mark.
//
// Category names decide two things (case-sensitive): a name containing "NO NFC" is not shown; a
// name containing "USB" holds USB devices, which are entered into orvDeviceUsbList (emptied
// first, so after building it holds the devices of the last USB category built) and get attach
// marks from a fresh attach test.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices_browser/orv_device_list.h"
#include "navigation/app_icon.h"

namespace ixa {

struct CatalogueRow {
  OrvDevice device;
  AppIcon leading = AppIcon::Device;
  std::optional<AppIcon> trailing;  // the attach mark of a DSPUSB device, else nothing
  bool attached = false;
};

struct CataloguePage {
  std::string title;  // the category name
  std::vector<CatalogueRow> rows;
};

bool isHiddenCategory(const std::string& name);
bool isUsbCategory(const std::string& name);

AppIcon leadingIcon(OrvDeviceType type);
// Check mark when attached, cross otherwise; nothing for kinds that are not DSPUSB.
std::optional<AppIcon> trailingIcon(OrvDeviceType type, bool attached);

// One category's rows (`_genTabViewItem`); registers a USB category's devices as described
// above, logging under "devices_browser".
std::vector<CatalogueRow> buildCategoryRows(const OrvDeviceCategory& category);
// The pages of every shown category, in file order.
std::vector<CataloguePage> buildCataloguePages(const OrvDeviceCategoryList& catalogue);

// The first device of the catalogue with this id, hidden categories included.
std::optional<OrvDevice> findCatalogueDevice(const OrvDeviceCategoryList& catalogue,
                                             std::int64_t deviceId);

}  // namespace ixa
