/*
 * Gives tests the source root from IXA_TEST_SOURCE_DIR, which the build must define.
 */
#include "support/test_asset_root.h"

const char* ixa_test::assetRoot() { return IXA_TEST_SOURCE_DIR; }
