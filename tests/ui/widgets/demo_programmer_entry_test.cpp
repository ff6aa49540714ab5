// The demo's plug / unplug entry switches the programmer and says what a click will do.
#include <QTest>
#include <gtest/gtest.h>

#include "ui/widgets/demo_programmer_entry.h"

namespace ixa::ui::test {
namespace {

TEST(DemoProgrammerEntryTest, ClicksUnplugAndPlugTheProgrammerAndTheTextFollows) {
  bool plugged = true;
  std::vector<bool> asked;
  bool hostAnswers = true;
  DemoProgrammerEntry entry({[&] { return plugged; },
                             [&](bool wanted) {
                               asked.push_back(wanted);
                               if (hostAnswers) plugged = wanted;
                               return hostAnswers;
                             }});
  EXPECT_EQ(entry.text(), "Unplug demo programmer");

  QTest::mouseClick(&entry, Qt::LeftButton);
  EXPECT_FALSE(plugged);
  EXPECT_EQ(entry.text(), "Plug in demo programmer");

  hostAnswers = false;  // the host is gone: the entry keeps telling the truth
  QTest::mouseClick(&entry, Qt::LeftButton);
  EXPECT_EQ(entry.text(), "Plug in demo programmer");

  hostAnswers = true;
  QTest::mouseClick(&entry, Qt::LeftButton);
  EXPECT_TRUE(plugged);
  EXPECT_EQ(entry.text(), "Unplug demo programmer");
  EXPECT_EQ(asked, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace ixa::ui::test
