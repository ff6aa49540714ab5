/*
 * Places the buttons on a quarter circle: with three buttons, index 1 points at 45 degrees, and a
 * reach of 100 gives about (-70.7, -70.7).
 */
#include "dialogs/fab_geometry.h"

#include <cmath>
#include <numbers>

namespace ixa {

FabOffset fabActionOffset(int index, int count, double distance, double progress) {
  // A single button takes 0 degrees, which also avoids dividing by zero.
  const double degrees = count > 1 ? index * 90.0 / (count - 1) : 0.0;
  const double radians = degrees * std::numbers::pi / 180.0;
  const double reach = distance * progress;
  return {-std::cos(radians) * reach, -std::sin(radians) * reach};
}

}  // namespace ixa
