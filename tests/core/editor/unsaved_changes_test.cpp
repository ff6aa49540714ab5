// The unsaved-changes mark: set by an edit, cleared by the next read, write, save or load.
#include "editor/unsaved_changes.h"

#include <gtest/gtest.h>

#include "editor_fixtures.h"

namespace ixa {
namespace {

using namespace editor_test;

TEST(UnsavedChanges, AnEditMarksTheModelUntilItIsMarkedClean) {
  const QuietLog quiet;
  auto device = usbModel();
  UnsavedChanges changes;
  EXPECT_FALSE(changes.hasChanges(*device));  // no baseline yet

  changes.markClean(*device);
  EXPECT_FALSE(changes.hasChanges(*device));
  device->outputs[0].slope.value = 3;
  EXPECT_TRUE(changes.hasChanges(*device));
  device->outputs[0].slope.value = 0;
  EXPECT_FALSE(changes.hasChanges(*device));  // back to the saved value

  device->slots[1].enable = true;
  EXPECT_TRUE(changes.hasChanges(*device));
  changes.markClean(*device);
  EXPECT_FALSE(changes.hasChanges(*device));

  changes.forget();
  device->info.hw = 12;
  EXPECT_FALSE(changes.hasChanges(*device));
}

TEST(UnsavedChanges, OverlapChecksAreNotChanges) {
  const QuietLog quiet;
  auto device = usbModel();
  device->slots[0] = slotWith(0, true, 1, 20, 20, 0);
  device->slots[1] = slotWith(1, true, 1, 20, 20, 0);
  UnsavedChanges changes;
  changes.markClean(*device);
  device->checkSlotsOverlap();
  EXPECT_FALSE(changes.hasChanges(*device));
}

}  // namespace
}  // namespace ixa
