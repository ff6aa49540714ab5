#pragma once
// Saves the window as a PNG once its top page has settled (the catalogue drawn, the device
// loaded or its error shown), for the --screenshot option and the README pictures.
#include <QString>
#include <chrono>
#include <functional>

namespace ixa::ui {

class App;

// Calls `done(ok, message)` once the file is written (ok) or when the page has not settled
// within `timeout` or the file cannot be written (not ok, message says why).
void saveScreenshotWhenSettled(App& app, const QString& path, std::chrono::milliseconds timeout,
                               std::function<void(bool ok, const QString& message)> done);

}  // namespace ixa::ui
