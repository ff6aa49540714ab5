#pragma once
// Prepares the device editor shown at start for the --load and --open options (and a file opened
// by name): once the device manager screen has loaded its model, loads a saved configuration
// into it through LOAD and then opens a detail screen.
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_target.h"

namespace ixa::ui {

class App;

// Calls `done(true, {})` once everything asked is shown, or `done(false, why)` when the device
// did not load in time, the configuration was not taken, or the model has no such record.
// With `loadPath`, that file is loaded first, through LOAD's own path.
void prepareEditorWhenSettled(App& app, std::optional<std::string> loadPath,
                              std::optional<EditorTarget> target,
                              std::chrono::milliseconds timeout,
                              std::function<void(bool ok, const QString& message)> done);

}  // namespace ixa::ui
