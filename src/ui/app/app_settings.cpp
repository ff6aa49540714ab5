/*
 * Stores the recent files and the window geometry through QSettings, and checks beforehand that
 * the files behind it are regular ones. Each read or write makes its own short-lived QSettings
 * from appSettings(), so no settings object is shared between calls.
 */
#include "ui/app/app_settings.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>

namespace ixa::ui {
namespace {

constexpr char kRecentFilesKey[] = "files/recent";
constexpr char kGeometryKey[] = "window/geometry";

}  // namespace

std::optional<std::string> settingsFilesProblem() {
  const QString app = QCoreApplication::applicationName();
  const QString org = QCoreApplication::organizationName();
  // Must pick the same folder as appSettings(). With organisation "O" and program "A" the names
  // below are O/A.conf and O.conf; without an organisation they are A/A.conf and A.conf.
  const QString folder = org.isEmpty() ? app : org;
  // The files QSettings reads for appSettings(), with its fall-backs: the program's own file and
  // the organisation's, in the user's folder and in the system's.
  for (const QString& base :
       QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    for (const QString& name : {folder + "/" + app + ".conf", folder + ".conf"}) {
      const std::string path = (base + "/" + name).toStdString();
      struct stat info {};
      if (::stat(path.c_str(), &info) != 0) continue;  // absent (or unreachable): not read
      // stat follows symbolic links, so a link to a regular file passes, while a directory or a
      // pipe is reported.
      if (!S_ISREG(info.st_mode)) return "the settings file " + path + " is not a regular file";
    }
  }
  return std::nullopt;
}

QSettings appSettings() {
  const QString app = QCoreApplication::applicationName();
  const QString org = QCoreApplication::organizationName();
  return QSettings(QSettings::UserScope, org.isEmpty() ? app : org, app);
}

// A key that was never written gives an empty list; otherwise the stored order is kept.
std::vector<std::string> storedRecentFiles() {
  std::vector<std::string> paths;
  for (const QString& path : appSettings().value(kRecentFilesKey).toStringList()) {
    paths.push_back(path.toStdString());
  }
  return paths;
}

void storeRecentFiles(const std::vector<std::string>& paths) {
  QStringList list;
  for (const std::string& path : paths) list.append(QString::fromStdString(path));
  appSettings().setValue(kRecentFilesKey, list);
}

QByteArray storedWindowGeometry() { return appSettings().value(kGeometryKey).toByteArray(); }

void storeWindowGeometry(const QByteArray& geometry) {
  appSettings().setValue(kGeometryKey, geometry);
}

}  // namespace ixa::ui
