#pragma once
// Opens a detail screen of the device shown at start (the --open option), once the device
// manager screen has loaded its model.
#include <QString>
#include <chrono>
#include <functional>

#include "editor/editor_target.h"

namespace ixa::ui {

class App;

// Calls `done(true, {})` once the detail screen is pushed, or `done(false, why)` when the
// device did not load in time or has no such record.
void openEditorWhenSettled(App& app, EditorTarget target, std::chrono::milliseconds timeout,
                           std::function<void(bool ok, const QString& message)> done);

}  // namespace ixa::ui
