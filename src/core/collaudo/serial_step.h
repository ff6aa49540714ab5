#pragma once
// The bench's serial stepping buttons and the number pickers' ranges.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ixa {

// One stepping button: adds `delta` to the serial when the serial lies in [lowest, highest],
// and does nothing otherwise. The bounds are the bench's own, not just what keeps the result
// in 0 to 65535: "-10" needs a serial above 10, so 10 stays 10.
struct SerialStep {
  std::string_view label;
  int row;  // 0: "+1" "-1"; 1: the larger steps up; 2: the larger steps down
  std::int64_t delta;
  std::int64_t lowest;
  std::int64_t highest;

  bool appliesTo(std::int64_t serial) const noexcept {
    return serial >= lowest && serial <= highest;
  }
  // The new serial, or absent when the button does nothing for this serial.
  std::optional<std::int64_t> apply(std::int64_t serial) const noexcept {
    return appliesTo(serial) ? std::optional(serial + delta) : std::nullopt;
  }
};

// The buttons in screen order, row by row.
inline constexpr std::array<SerialStep, 10> kSerialSteps = {{
    {"+1", 0, 1, 0, 65534},
    {"-1", 0, -1, 1, 65535},
    {"+10000", 1, 10000, 0, 55535},
    {"+1000", 1, 1000, 0, 64535},
    {"+100", 1, 100, 0, 65435},
    {"+10", 1, 10, 0, 65524},
    {"-10000", 2, -10000, 10001, 65535},
    {"-1000", 2, -1000, 1001, 65535},
    {"-100", 2, -100, 101, 65535},
    {"-10", 2, -10, 11, 65535},
}};

// The button of that label, or nullptr.
const SerialStep* findSerialStep(std::string_view label) noexcept;

// A horizontal number picker: min to max in steps, showing `itemCount` values at once.
struct NumberPickerRange {
  std::int64_t min;
  std::int64_t max;
  std::int64_t step;
  int itemCount;

  std::int64_t clamp(std::int64_t value) const noexcept {
    return value < min ? min : (value > max ? max : value);
  }
};

inline constexpr NumberPickerRange kReleasePicker{10, 99, 1, 3};   // "HW: " and "FW: "
inline constexpr NumberPickerRange kSerialPicker{0, 65535, 1, 3};  // "SERIALE :"

}  // namespace ixa
