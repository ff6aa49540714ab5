// The PC/SC tests share one pcscd with the virtual reader, started on first use and ended here.
#include <gtest/gtest.h>

#include "utils/asset_root.h"
#include "virtual_reader.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ixa::setAssetRoot(IXA_TEST_ASSET_ROOT);
  const int result = RUN_ALL_TESTS();
  ixa::pcsc_test::VirtualReaderService::shutdown();
  return result;
}
