// The demo's plug / unplug entry switches the programmer and says what a click will do.
#include "ui/widgets/demo_programmer_entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTest>
#include <QToolButton>

#include "platform/usb/demo_launcher.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/drawer.h"
#include "ui/widgets/title_bar.h"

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

TEST(DemoProgrammerEntryTest, TheDrawerOffersTheEntryOnlyInTheDemo) {
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo);
    // Inside a demo the host's id is in the environment; nothing here clicks the entry, so no
    // signal is ever sent to it.
    if (demo) {
      qputenv(demo::kDemoHostVariable, QByteArray::number(static_cast<qint64>(getpid())));
    }
    TestServices services;
    auto app = makeApp(services.context(IxaUsbDefaults()));
    app->start();
    QTest::mouseClick(app->navigator().top()->titleBar()->findChild<QToolButton*>("drawerButton"),
                      Qt::LeftButton);
    auto* drawer = findVisible<Drawer>(app.get());
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->findChild<DemoProgrammerEntry*>("demoProgrammerEntry") != nullptr, demo);
    qunsetenv(demo::kDemoHostVariable);
  }
}

}  // namespace
}  // namespace ixa::ui::test
