#pragma once
// The configuration the demo programmer holds: a DSP 44 USB DAB as an installer might have left
// it on a roof, with five channel filters and a user password, so that a new user meets the
// password pad on the first READ.
#include <cstdint>
#include <vector>

namespace ixa::sim {

// The catalogue model of the demo programmer (its USB product id).
inline constexpr std::int64_t kDemoModel = 4410;
// The demo's user password, typed on the pad as 1 2 3 (the README says so).
inline constexpr std::int64_t kDemoUserPassword = 123;

// The sample image, encoded from the shipped description of kDemoModel (the asset root must be
// set). Throws what the description or the codec throws.
std::vector<std::uint8_t> demoConfiguration();

}  // namespace ixa::sim
