#include "platform/files/qt_file_store.h"

#include "core/services/file_store_contract.h"

namespace ixa {
namespace {

std::unique_ptr<FileStore> makeQtFileStore() { return std::make_unique<QtFileStore>(); }

INSTANTIATE_TEST_SUITE_P(QtFileStore, FileStoreContract,
                         ::testing::Values(FileStoreFactory{"QtFileStore", &makeQtFileStore}));

}  // namespace
}  // namespace ixa
