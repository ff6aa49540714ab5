/*
 * Detects unsaved edits by comparing two JSON snapshots of the model. markClean stores one as the
 * baseline and hasChanges builds a fresh one the same way, so an edit that is undone by hand
 * counts as no change.
 */
#include "editor/unsaved_changes.h"

#include "i18n/strings.h"
#include "models/orv_device_dsp.h"

namespace ixa {
namespace {

// The model's JSON form without the overlap flags.
Json comparable(const OrvDeviceDsp& device) {
  Json json = device.toJson();
  if (json.contains("slots") && json["slots"].is_array()) {
    for (Json& slot : json["slots"]) slot.erase("overlap");
  }
  return json;
}

}  // namespace

std::string discardQuestionTitle() { return t().discardtitle(); }

std::string discardQuestionMessage() { return t().discardmessage(); }

void UnsavedChanges::markClean(const OrvDeviceDsp& device) { baseline_ = comparable(device); }

bool UnsavedChanges::hasChanges(const OrvDeviceDsp& device) const {
  // The empty baseline is tested first, since dereferencing it would be undefined.
  return baseline_ && *baseline_ != comparable(device);
}

}  // namespace ixa
