#include "platform/files/qt_file_store.h"

#include <QFileInfo>
#include <QSaveFile>

#include "services/checked_file_reader.h"

namespace ixa {
namespace {

std::string writeError(const std::string& path, const QString& why) {
  return "Cannot write " + path + ": " + why.toStdString();
}

}  // namespace

// QFile would open a named pipe or a device node and block on it: the reads go through the
// checked reader, which looks at the path first.
FileReadResult QtFileStore::readAll(const std::string& path) { return readCheckedFile(path); }

FileReadResult QtFileStore::readConfiguration(const std::string& path) {
  return readConfigurationFile(path);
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
