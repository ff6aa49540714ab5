#pragma once
// Where the expanding floating button's action buttons sit while it opens: the i-th of n buttons
// (from 0) moves out from the corner in the direction i * 90 / (n - 1) degrees, 0 pointing left
// and 90 pointing up, to `distance` times the animation progress. One button opens to the left.
namespace ixa {

struct FabOffset {
  double dx = 0;  // negative: to the left
  double dy = 0;  // negative: upwards (screen coordinates)
};

FabOffset fabActionOffset(int index, int count, double distance, double progress);

}  // namespace ixa
