#pragma once
// Tells whether a model holds changes not yet written to the device or saved to a file: the
// window title marks such a model and closing the window asks before discarding it.
//
// The baseline is the model's description and values as they stood at the last read, write,
// save or load (markClean). Overlap flags and attached channel plans are derived, not user
// changes, and are ignored.
#include <optional>
#include <string>

#include "utils/json_helper.h"

namespace ixa {

struct OrvDeviceDsp;

// The question asked before a window holding unsaved changes closes (yes: discard and close).
std::string discardQuestionTitle();
std::string discardQuestionMessage();

class UnsavedChanges {
 public:
  // The model as it stands now is the saved state.
  void markClean(const OrvDeviceDsp& device);
  // No model shown: nothing to lose.
  void forget() { baseline_.reset(); }
  bool hasBaseline() const { return baseline_.has_value(); }

  // True when `device` differs from the baseline; false without a baseline.
  bool hasChanges(const OrvDeviceDsp& device) const;

 private:
  std::optional<Json> baseline_;
};

}  // namespace ixa
