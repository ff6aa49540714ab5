/*
 * Holds back an action that would replace unsaved edits until the user has answered. guard()
 * either runs the action at once or sets a shared flag and asks; the answer then runs the action,
 * drops it or sends it through the save hook first. The flag marks an open question, and its
 * lifetime also tells late callbacks whether the guard still exists.
 */
#include "flows/unsaved_edits_guard.h"

#include <stdexcept>
#include <utility>

#include "i18n/strings.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {
constexpr std::string_view kTag = "device_manager";
}  // namespace

UnsavedQuestion unsavedQuestion() {
  const Translations& text = t();
  return {text.unsavedtitle(), text.discardmessage(), text.save(), text.discard(), text.cancel()};
}

UnsavedEditsGuard::UnsavedEditsGuard(Hooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.hasUnsavedEdits || !hooks_.ask || !hooks_.save) {
    throw std::invalid_argument("UnsavedEditsGuard needs all three hooks");
  }
}

void UnsavedEditsGuard::guard(const std::string& what, std::function<void()> proceed) {
  if (*asking_) {
    logWarning(what + " ignored: the unsaved-changes question is open", kTag);
    return;
  }
  if (!hooks_.hasUnsavedEdits()) {
    proceed();
    return;
  }
  *asking_ = true;
  // The answer may come after the guard is gone: it only holds the flag weakly.
  std::weak_ptr<bool> asking = asking_;
  auto release = [asking] {
    if (auto flag = asking.lock()) *flag = false;
  };
  hooks_.ask(unsavedQuestion(),
             [this, asking, release, what, proceed = std::move(proceed)](UnsavedAnswer answer) {
               // This test must come before any use of hooks_, because `this` dangles once the
               // guard is gone.
               if (asking.expired()) return;
               switch (answer) {
                 case UnsavedAnswer::Cancel:
                   logInfo(what + ": cancelled, the edits stay", kTag);
                   release();
                   return;
                 case UnsavedAnswer::Discard:
                   logWarning(what + ": unsaved changes discarded", kTag);
                   // The flag is cleared before proceed runs, so that the action may itself call
                   // guard without being ignored.
                   release();
                   proceed();
                   return;
                 case UnsavedAnswer::Save:
                   // The flag stays set during the save and is cleared whether or not the file was
                   // written.
                   hooks_.save([asking, release, what, proceed](bool saved) {
                     if (asking.expired()) return;
                     release();
                     if (!saved) {
                       logInfo(what + ": not saved, nothing else done", kTag);
                       return;
                     }
                     proceed();
                   });
                   return;
               }
             });
}

}  // namespace ixa
