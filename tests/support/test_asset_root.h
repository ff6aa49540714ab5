#pragma once

// The source tree's root, where the tests find the shipped data. It is defined in one unit
// instead of on every compile line, so that checkouts in other folders share compiled tests.
namespace ixa_test {
const char* assetRoot();
}

#define IXA_TEST_ASSET_ROOT (::ixa_test::assetRoot())
