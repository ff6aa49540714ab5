#pragma once
// What stands between the user's unsaved edits and anything that would replace them (LOAD, READ,
// an NFC read, closing the window): while the shown model holds edits not yet saved or written,
// the user is asked "Save", "Discard" or "Cancel" first. Save runs SAVE and goes on only when the
// file was written; Discard goes on; Cancel (or leaving the question) changes nothing.
#include <functional>
#include <memory>
#include <string>

namespace ixa {

enum class UnsavedAnswer { Save, Discard, Cancel };

// The question's texts, translated.
struct UnsavedQuestion {
  std::string title;
  std::string message;
  std::string save;
  std::string discard;
  std::string cancel;
};
UnsavedQuestion unsavedQuestion();

class UnsavedEditsGuard {
 public:
  struct Hooks {
    // Whether the shown model holds unsaved edits.
    std::function<bool()> hasUnsavedEdits;
    // Shows the question; the answer may come later.
    std::function<void(const UnsavedQuestion&, std::function<void(UnsavedAnswer)>)> ask;
    // Runs SAVE; the callback gets whether the file was written (false for a cancelled chooser).
    std::function<void(std::function<void(bool saved)>)> save;
  };

  // Throws std::invalid_argument when a hook is missing.
  explicit UnsavedEditsGuard(Hooks hooks);

  // Runs `proceed` at once when nothing is unsaved, otherwise after the user's answer allows it.
  // `what` names the action in the log. While a question or its SAVE is pending, a second call
  // is ignored.
  void guard(const std::string& what, std::function<void()> proceed);
  bool asking() const { return *asking_; }

 private:
  Hooks hooks_;
  std::shared_ptr<bool> asking_ = std::make_shared<bool>(false);
};

}  // namespace ixa
