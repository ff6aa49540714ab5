#pragma once
#include <chrono>
#include <cstdint>

namespace ixa {

using TimeStamp = std::chrono::system_clock::time_point;

// Whole milliseconds from start to end: microseconds / 1000, truncated toward zero.
std::int64_t Time_GetPassed(TimeStamp start, TimeStamp end) noexcept;

}  // namespace ixa
