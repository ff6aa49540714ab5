#include "platform/files/qt_file_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ixa {
namespace {

std::string readError(const std::string& path, const QString& why) {
  return "Cannot read " + path + ": " + why.toStdString();
}

std::string writeError(const std::string& path, const QString& why) {
  return "Cannot write " + path + ": " + why.toStdString();
}

}  // namespace

FileReadResult QtFileStore::readAll(const std::string& path) {
  const QString name = QString::fromStdString(path);
  if (QFileInfo(name).isDir()) return FileReadResult::failure(readError(path, "Is a directory"));
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    return FileReadResult::failure(readError(path, file.errorString()));
  }
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    return FileReadResult::failure(readError(path, file.errorString()));
  }
  return FileReadResult::success(std::vector<std::uint8_t>(data.begin(), data.end()));
}

FileWriteResult QtFileStore::writeAll(const std::string& path,
                                      std::span<const std::uint8_t> bytes) {
  const QString name = QString::fromStdString(path);
  // Saving replaces the file by a new one: a device node, a pipe or a folder in its place would be
  // replaced too, so only a regular file (or a link to one) is ever overwritten.
  const QFileInfo target(name);
  if (target.exists() && !target.isFile()) {
    return FileWriteResult::failure(
        writeError(path, target.isDir() ? "Is a directory" : "Not a regular file"));
  }
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) {
    return FileWriteResult::failure(writeError(path, file.errorString()));
  }
  const auto size = static_cast<qint64>(bytes.size());
  if (size > 0 && file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
    const QString why = file.errorString();
    file.cancelWriting();
    return FileWriteResult::failure(writeError(path, why));
  }
  if (!file.commit()) return FileWriteResult::failure(writeError(path, file.errorString()));
  return FileWriteResult::success();
}

}  // namespace ixa
