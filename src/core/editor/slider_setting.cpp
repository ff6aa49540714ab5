/*
 * Does the arithmetic behind the sliders: range checks, snapping, and the mapping between values
 * and integer ticks. make() and fixed() yield settings with min no greater than max, which the
 * std::clamp calls in the other methods rely on. With divisions the ticks split the range evenly;
 * without them one tick is worth 1.
 */
#include "editor/slider_setting.h"

#include <algorithm>
#include <cmath>

namespace ixa {

SliderSetting SliderSetting::make(double min, double max, double value,
                                  std::optional<std::int64_t> divisions, bool enabled) {
  if (max < min || (divisions && *divisions < 1)) {
    SliderSetting s = fixed(min);
    return s;
  }
  return {.min = min,
          .max = max,
          .value = std::clamp(value, min, max),
          .divisions = divisions,
          .enabled = enabled && max > min};
}

SliderSetting SliderSetting::fixed(double value) {
  return {.min = value, .max = value, .value = value, .divisions = std::nullopt, .enabled = false};
}

double SliderSetting::snap(double raw) const {
  const double v = std::clamp(raw, min, max);
  if (!divisions || max <= min) return v;
  const double step = (max - min) / static_cast<double>(*divisions);
  // Steps are counted from min: 0..20 with 4 divisions has a step of 5, so 12 gives round(2.4) = 2
  // and returns 10.
  return min + std::round((v - min) / step) * step;
}

std::int64_t SliderSetting::tickCount() const {
  if (divisions) return *divisions;
  return static_cast<std::int64_t>(std::floor(max - min));
}

double SliderSetting::valueAtTick(std::int64_t tick) const {
  const std::int64_t n = tickCount();
  if (n <= 0) return min;
  const std::int64_t k = std::clamp<std::int64_t>(tick, 0, n);
  if (!divisions) return min + static_cast<double>(k);
  return min + (max - min) * static_cast<double>(k) / static_cast<double>(n);
}

std::int64_t SliderSetting::tickOf(double v) const {
  const std::int64_t n = tickCount();
  if (n <= 0 || max <= min) return 0;
  const double c = std::clamp(v, min, max);
  if (!divisions) return std::clamp<std::int64_t>(std::llround(c - min), 0, n);
  return std::clamp<std::int64_t>(std::llround((c - min) / (max - min) * static_cast<double>(n)), 0,
                                  n);
}

std::int64_t SliderSetting::ticksFor(double valueStep) const {
  const std::int64_t n = tickCount();
  if (n <= 0 || max <= min) return 1;
  const double perTick = divisions ? (max - min) / static_cast<double>(n) : 1.0;
  // With 0..20 in 4 divisions a tick is worth 5: a value step of 10 makes 2 ticks, and a step of 2
  // rounds to 0 and is raised to 1.
  return std::clamp<std::int64_t>(std::llround(std::fabs(valueStep) / perTick), 1, n);
}

std::int64_t stepDivisions(std::int64_t min, std::int64_t max, std::int64_t step) {
  // A step wider than the range gives 0, which make() turns into a fixed slider.
  return (max - min) / std::max<std::int64_t>(step, 1);
}

std::int64_t wholeNumber(double value) { return static_cast<std::int64_t>(std::trunc(value)); }

}  // namespace ixa
