#pragma once
// What the program remembers between runs (QSettings under the program's name): the window's
// geometry and the recent files. The filter map's fold and the file dialogs' folders keep their
// own keys in the same settings.
#include <QByteArray>
#include <QSettings>
#include <string>
#include <vector>

namespace ixa::ui {

// The program's settings; programs that set no organisation keep them under their own name.
QSettings appSettings();

std::vector<std::string> storedRecentFiles();
void storeRecentFiles(const std::vector<std::string>& paths);

QByteArray storedWindowGeometry();
void storeWindowGeometry(const QByteArray& geometry);

}  // namespace ixa::ui
