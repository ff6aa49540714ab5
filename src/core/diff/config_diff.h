#pragma once
// The differences between two configurations of one model, field by field, told in the words the
// editor shows: "Filter 3: E32 -> E37 → E33 -> E37", "UHF 1 AMPLI: +40dB → +34dB",
// "Filter 6: NOT ASSIGNED → E45 -> E45".
//
// Guarantees: equal configurations give no difference; the differences follow the editor frame's
// order (info, inputs, outputs, extras, filters); each side is read in its own channel plan, so a
// plan change shows on the filters as the editor would show them; a password never appears, a
// changed one is the single line "User password changed" or "Global password changed". Values
// that read the same in the editor's words (two settings of an ON/OFF input attenuation that
// both show "ON", the leftover channels of a filter not in use) are no difference.
#include <memory>
#include <string>
#include <vector>

namespace ixa {

class Channel_Plans;
struct OrvDeviceDsp;

struct ConfigDifference {
  enum class Kind {
    Info,       // "Info HW: 2.3 → 2.4"
    Password,   // "User password changed": no value on either side
    Input,      // "UHF 1 AMPLI: +40dB → +34dB", "DAB DAB: OFF → ON"
    Output,     // "OUT 1 SLOPE: 0dB → -4dB"
    Extras,     // "Extras PLAN: EUROPE → OIRT"
    Filter,     // "Filter 6: NOT ASSIGNED → E45 -> E45", "Filter 3 LEV ADJ: 0dB → +2dB"
    FilterMove  // "Filter 3 → Filter 5: E32 -> E37": the same filter in another slot
  };

  Kind kind = Kind::Info;
  std::string subject;  // "UHF 1 AMPLI", "Filter 3", "Filter 3 → Filter 5"
  std::string before;   // the first configuration's text (empty for a password)
  std::string after;    // the second configuration's text (empty for a password and a move)

  // The line shown to the user: "subject: before → after", "subject: before" for a move, the
  // subject alone for a password.
  std::string line() const;

  bool operator==(const ConfigDifference&) const = default;
};

// What changes from `before` to `after`, two configurations of the same description (same model
// number and lists). Texts are in the current language. Throws std::invalid_argument when the two
// are not of one model or `plans` holds no channel plan.
std::vector<ConfigDifference> configDifferences(const OrvDeviceDsp& before,
                                                const OrvDeviceDsp& after,
                                                std::shared_ptr<const Channel_Plans> plans);

// The lines of `differences`, in order.
std::vector<std::string> differenceLines(const std::vector<ConfigDifference>& differences);

}  // namespace ixa
