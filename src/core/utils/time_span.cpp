#include "utils/time_span.h"

namespace ixa {

std::int64_t Time_GetPassed(TimeStamp start, TimeStamp end) noexcept {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
  return micros / 1000;  // integer division truncates toward zero
}

}  // namespace ixa
