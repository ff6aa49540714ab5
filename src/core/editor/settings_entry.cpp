/*
 * Builds the flat list of panels for a device in a fixed order, logging each stage. Entries hold
 * positions in the device's lists, not the records, so a list goes stale when those change in size
 * or order. The overlap check updates the device, which is why it is taken by non-const reference.
 */
#include "editor/settings_entry.h"

#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/debug_console.h"

namespace ixa {

std::vector<SettingsEntry> getSettings(OrvDeviceDsp& device) {
  constexpr std::string_view kTag = "orv_device_dsp";
  std::vector<SettingsEntry> list;
  const auto entry = [](std::string group, SettingsEntry::Item item, std::size_t position = 0) {
    SettingsEntry e;
    e.group = std::move(group);
    e.item = item;
    e.position = position;
    return e;
  };
  logInfo("getSettings: info", kTag);
  list.push_back(entry(t().info(), SettingsEntry::Item::Info));
  logInfo("getSettings: inputs", kTag);
  for (std::size_t i = 0; i < device.inputs.size(); ++i) {
    // Skipped inputs still use up an index: if only inputs 0 and 2 are supported, the positions
    // are 0 and 2.
    if (!device.inputs[i].support) continue;
    list.push_back(entry(t().inputs(), SettingsEntry::Item::Input, i));
  }
  logInfo("getSettings: outputs", kTag);
  for (std::size_t i = 0; i < device.outputs.size(); ++i)
    list.push_back(entry(t().outputs(), SettingsEntry::Item::Output, i));
  logInfo("getSettings: extras", kTag);
  list.push_back(entry(t().extras(), SettingsEntry::Item::Extras));
  logInfo("getSettings: overlap check", kTag);
  device.checkSlotsOverlap();
  logInfo("getSettings: slots", kTag);
  for (std::size_t i = 0; i < device.slots.size(); ++i) {
    SettingsEntry e = entry(t().slots(), SettingsEntry::Item::Slot, i);
    e.id = device.slots[i].id;
    list.push_back(std::move(e));
  }
  return list;
}

}  // namespace ixa
