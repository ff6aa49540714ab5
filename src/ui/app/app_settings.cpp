#include "ui/app/app_settings.h"

#include <QCoreApplication>
#include <QStringList>

namespace ixa::ui {
namespace {

constexpr char kRecentFilesKey[] = "files/recent";
constexpr char kGeometryKey[] = "window/geometry";

}  // namespace

QSettings appSettings() {
  const QString app = QCoreApplication::applicationName();
  const QString org = QCoreApplication::organizationName();
  return QSettings(QSettings::UserScope, org.isEmpty() ? app : org, app);
}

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
