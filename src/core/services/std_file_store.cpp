/*
 * Forwards whole-file reads and writes to the shared checked reader and whole-file writer, holding
 * no state and passing their results back unchanged, error texts included.
 */
#include "services/std_file_store.h"

#include "services/checked_file_reader.h"
#include "services/whole_file_writer.h"

namespace ixa {

FileReadResult StdFileStore::readAll(const std::string& path) { return readCheckedFile(path); }

FileReadResult StdFileStore::readConfiguration(const std::string& path) {
  return readConfigurationFile(path);
}

FileWriteResult StdFileStore::writeAll(const std::string& path,
                                       std::span<const std::uint8_t> bytes) {
  return writeWholeFile(path, bytes);
}

}  // namespace ixa
