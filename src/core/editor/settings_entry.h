#pragma once
// The settings list of a DSP device (getSettings): one entry per panel of the editor frame, in
// the frame's order Info, Inputs, Output, Extras, Filters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ixa {

struct OrvDeviceDsp;

struct SettingsEntry {
  enum class Item { Info, Input, Output, Extras, Slot };

  std::string group;  // group text in the current language, taken when the list is made
  Item item = Item::Info;
  std::size_t position = 0;        // position of the record in its list (inputs, outputs, slots)
  std::optional<std::int64_t> id;  // slot entries only: the slot's id

  bool operator==(const SettingsEntry&) const = default;
};

// The info entry, the supported inputs, the outputs, the extras entry, then every slot (enabled
// or not) after one overlap check, so every slot's overlap flag is current.
std::vector<SettingsEntry> getSettings(OrvDeviceDsp& device);

}  // namespace ixa
