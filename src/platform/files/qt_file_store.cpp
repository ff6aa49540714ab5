/*
 * Forwards each request unchanged to a shared free function and returns its result, keeping no
 * state; configurations go through a reader of their own.
 */
#include "platform/files/qt_file_store.h"

#include "services/checked_file_reader.h"
#include "services/whole_file_writer.h"

namespace ixa {

FileReadResult QtFileStore::readAll(const std::string& path) { return readCheckedFile(path); }

FileReadResult QtFileStore::readConfiguration(const std::string& path) {
  return readConfigurationFile(path);
}

FileWriteResult QtFileStore::writeAll(const std::string& path,
                                      std::span<const std::uint8_t> bytes) {
  return writeWholeFile(path, bytes);
}

}  // namespace ixa
