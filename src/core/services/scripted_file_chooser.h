#pragma once
// Test stand-in for the file choosers: answers with a scripted path or a cancel, and records
// what it was asked.
#include <optional>
#include <string>
#include <vector>

#include "services/open_file_chooser.h"
#include "services/save_file_chooser.h"
#include "utils/event_loop.h"

namespace ixa {

class ScriptedFileChooser final : public SaveFileChooser, public OpenFileChooser {
 public:
  struct Request {
    enum class Kind { Save, Open } kind;
    std::string title;
    std::string suggestedName;  // empty for Open
  };

  // Answers `answer` (nothing = the user cancelled). Without a poster the answer comes before
  // chooseSaveFile/chooseOpenFile returns; with one it is posted to that loop, as a real dialog
  // answers later from the event loop.
  explicit ScriptedFileChooser(std::optional<std::string> answer, PostFn post = {});

  static ScriptedFileChooser choosing(std::string path, PostFn post = {});
  static ScriptedFileChooser cancelling(PostFn post = {});

  void setAnswer(std::optional<std::string> answer) { answer_ = std::move(answer); }
  const std::vector<Request>& requests() const { return requests_; }

  void chooseSaveFile(const std::string& title, const std::string& suggestedName,
                      ChosenPathFn done) override;
  void chooseOpenFile(const std::string& title, ChosenPathFn done) override;

 private:
  void answer(ChosenPathFn done);

  std::optional<std::string> answer_;
  PostFn post_;
  std::vector<Request> requests_;
};

}  // namespace ixa
