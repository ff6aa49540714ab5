#pragma once
// What the program remembers between runs (QSettings under the program's name): the window's
// geometry and the recent files. The filter map's fold and the file dialogs' folders keep their
// own keys in the same settings.
#include <QByteArray>
#include <QSettings>
#include <optional>
#include <string>
#include <vector>

namespace ixa::ui {

// Why the settings cannot be used, or nothing: a file the settings would be read from (the
// user's, or a system-wide one) that is there but is no regular file. QSettings would open a
// named pipe there and wait on it for ever; the program refuses to start instead, saying which.
// Looks at the files without opening them; call before the first use of the settings.
std::optional<std::string> settingsFilesProblem();

// The program's settings; programs that set no organisation keep them under their own name.
QSettings appSettings();

std::vector<std::string> storedRecentFiles();
void storeRecentFiles(const std::vector<std::string>& paths);

QByteArray storedWindowGeometry();
void storeWindowGeometry(const QByteArray& geometry);

}  // namespace ixa::ui
