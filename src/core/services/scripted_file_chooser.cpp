/*
 * Answers save and open requests from one preset value, noting each request on the way. Both kinds
 * end in the same private step, which calls back at once or hands the callback to the poster.
 */
#include "services/scripted_file_chooser.h"

#include <utility>

namespace ixa {

ScriptedFileChooser::ScriptedFileChooser(std::optional<std::string> answer, PostFn post)
    : answer_(std::move(answer)), post_(std::move(post)) {}

ScriptedFileChooser ScriptedFileChooser::choosing(std::string path, PostFn post) {
  return ScriptedFileChooser(std::move(path), std::move(post));
}

ScriptedFileChooser ScriptedFileChooser::cancelling(PostFn post) {
  return ScriptedFileChooser(std::nullopt, std::move(post));
}

void ScriptedFileChooser::chooseSaveFile(const std::string& title, const std::string& suggestedName,
                                         ChosenPathFn done) {
  // Noted before answering, so a callback that runs immediately already finds its own request in
  // the list.
  requests_.push_back({Request::Kind::Save, title, suggestedName});
  answer(std::move(done));
}

void ScriptedFileChooser::chooseOpenFile(const std::string& title, ChosenPathFn done) {
  requests_.push_back({Request::Kind::Open, title, {}});
  answer(std::move(done));
}

void ScriptedFileChooser::answer(ChosenPathFn done) {
  // Without a poster, `done` runs inside the choose call, before that call returns.
  if (!post_) {
    done(answer_);
    return;
  }
  // The answer is fixed when asked, as a dialog's would be.
  post_([done = std::move(done), path = answer_] { done(path); });
}

}  // namespace ixa
