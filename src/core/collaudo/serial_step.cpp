/*
 * Finds a stepping button by exact label, scanning the table in screen order.
 */
#include "collaudo/serial_step.h"

namespace ixa {

const SerialStep* findSerialStep(std::string_view label) noexcept {
  for (const SerialStep& step : kSerialSteps) {
    if (step.label == label) return &step;
  }
  return nullptr;
}

}  // namespace ixa
