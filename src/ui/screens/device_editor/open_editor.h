#pragma once
// Prepares the device editor shown at start for the --load and --open options: once the device
// manager screen has loaded its model, loads a saved configuration into it through LOAD and
// then opens a detail screen.
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_target.h"
#include "services/open_file_chooser.h"

namespace ixa::ui {

class App;

// Answers the first request with a preset file (the --load option's), every later one through
// the chooser it replaces.
class PresetOpenChooser final : public OpenFileChooser {
 public:
  PresetOpenChooser(std::string path, std::shared_ptr<OpenFileChooser> next)
      : path_(std::move(path)), next_(std::move(next)) {}
  void chooseOpenFile(const std::string& title, ChosenPathFn done) override {
    if (!used_) {
      used_ = true;
      done(path_);
    } else if (next_) {
      next_->chooseOpenFile(title, std::move(done));
    } else {
      done(std::nullopt);
    }
  }

 private:
  std::string path_;
  std::shared_ptr<OpenFileChooser> next_;
  bool used_ = false;
};

// Calls `done(true, {})` once everything asked is shown, or `done(false, why)` when the device
// did not load in time, the configuration was not taken, or the model has no such record.
// With `load`, LOAD is pressed first (the context's chooser then names the file).
void prepareEditorWhenSettled(App& app, bool load, std::optional<EditorTarget> target,
                              std::chrono::milliseconds timeout,
                              std::function<void(bool ok, const QString& message)> done);

}  // namespace ixa::ui
