#pragma once
// A slider as the detail editors define it: its range, the position it shows, its divisions
// and whether it can be moved. A Qt slider binds to it through ticks: with divisions it runs
// over ticks 0..divisions, without them over the whole numbers min..max.
#include <cstdint>
#include <optional>

namespace ixa {

struct SliderSetting {
  double min = 0.0;
  double max = 0.0;
  // The position shown, always inside min..max (a model value outside the range is shown at
  // the nearer end; the editor's text still tells the model value).
  double value = 0.0;
  std::optional<std::int64_t> divisions;  // absent: moves freely
  bool enabled = true;

  // Builds a setting, clamping `value` into the range. A range with max < min, or divisions below
  // 1, cannot be moved: it is shown fixed at min.
  static SliderSetting make(double min, double max, double value,
                            std::optional<std::int64_t> divisions, bool enabled = true);
  // A slider fixed at `value` (from value to value), not usable.
  static SliderSetting fixed(double value);

  // `raw` limited to the range and, with divisions, moved to the nearest division.
  double snap(double raw) const;

  // Tick binding for integer sliders.
  std::int64_t tickCount() const;  // number of ticks - 1 (divisions, or max - min)
  double valueAtTick(std::int64_t tick) const;
  std::int64_t tickOf(double value) const;
  // The ticks that move the value by about `valueStep` (Page Up / Page Down), at least one.
  std::int64_t ticksFor(double valueStep) const;

  bool operator==(const SliderSetting&) const = default;
};

// Page Up / Page Down of the sliders that set decibels.
inline constexpr double kDecibelPageStep = 10.0;

// Divisions of a stepped attenuation slider: (max - min) integer-divided by step. A step below
// 1 counts as 1 (the description must give at least 1).
std::int64_t stepDivisions(std::int64_t min, std::int64_t max, std::int64_t step);

// A slider value cut to a whole number (towards zero).
std::int64_t wholeNumber(double value);

}  // namespace ixa
