#pragma once
// Saves the window as a PNG once its top page has settled and been painted (the catalogue
// drawn, the device loaded or its error shown), for the --screenshot option and the README
// pictures.
#include <QImage>
#include <QString>
#include <chrono>
#include <functional>

namespace ixa::ui {

class App;

// What the window shows now: the picture its last paint passes left.
QImage shownPicture(App& app);

// Saves the window as it shows now. Answers an empty text, or why the file was not written.
QString saveWindowPicture(App& app, const QString& path);

// Calls `done(ok, message)` once the picture is taken: after the first paint of a settled top
// page, or at `timeout` whatever the window shows then. Not ok (message says why) when the page
// shows an error in place of its content, when it did not settle in time, or when the file cannot
// be written; in the first two cases the picture of the error is saved all the same.
void saveScreenshotWhenSettled(App& app, const QString& path, std::chrono::milliseconds timeout,
                               std::function<void(bool ok, const QString& message)> done);

}  // namespace ixa::ui
