// Help > About over the window: the versions this run finds (program, Qt, libusb, pcsc-lite)
// and the licences, in the current language; Escape closes it.
#include <QAction>
#include <QLabel>
#include <QTest>
#include <libusb.h>
#include <pcsclite.h>

#include "i18n/strings.h"
#include "platform/about/component_versions.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/ui_test_support.h"
#include "utils/app_version.h"

namespace ixa::ui::test {
namespace {

// Opens the About dialog through its menu action and compares the texts of its labels with
// versions asked from the libraries themselves, so the expectations follow the machine the test
// runs on. The helper gathers the label texts that the checks search. An optional step then saves
// pictures in the supported languages, and it must end in English with its own dialogs closed
// before Escape is tried on the first one.
QStringList shownTexts(QWidget* dialog) {
  QStringList texts;
  for (auto* label : dialog->findChildren<QLabel*>())
    if (label->isVisibleTo(dialog)) texts << label->text();
  return texts;
}

TEST(AboutDialogTest, ShowsTheVersionsOfTheProgramAndItsLibrariesAndTheLicences) {
  TestServices services;
  auto app = makeApp(services.context(IxaUsbDefaults()));
  app->start();
  QAction* about = makeAboutAction(app.get(), QStringLiteral("IXA USB"), app.get());
  EXPECT_EQ(about->text(), QString::fromStdString(t().about()) + "…");
  about->trigger();
  auto* dialog = findVisible<OverlayDialog>(app.get(), "aboutDialog");
  ASSERT_NE(dialog, nullptr);

  const libusb_version* usb = libusb_get_version();
  const QString usbVersion = QStringLiteral("%1.%2.%3").arg(usb->major).arg(usb->minor).arg(usb->micro);
  const QStringList texts = shownTexts(dialog);
  const QString all = texts.join('\n');
  for (const QString& expected :
       {QString::fromUtf8(kAppVersion.data(), static_cast<qsizetype>(kAppVersion.size())),
        QString::fromLatin1(qVersion()), QString::fromLatin1(PCSCLITE_VERSION_NUMBER),
        QStringLiteral("LGPL-2.1-or-later"), QStringLiteral("MIT")}) {
    EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in\n" << all.toStdString();
  }
  // The libusb version may be part of a longer text, so it is searched in the joined texts; the
  // values above must each be the whole text of a label.
  EXPECT_TRUE(all.contains(usbVersion)) << all.toStdString();
  // For looking at it: IXA_SCREENSHOT_DIR=DIR keeps a picture of the dialog in each language.
  if (const QString dir = qEnvironmentVariable("IXA_SCREENSHOT_DIR"); !dir.isEmpty()) {
    for (const AppLocale locale : LocaleSettings::supportedLocales) {
      LocaleSettings::setLocale(locale);
      OverlayDialog* shown = showAbout(app.get(), aboutContent("IXA USB", runningComponentVersions()));
      QApplication::processEvents();
      // The file name uses the first two characters of the language tag.
      app->grab().save(dir + "/about_" + QString::fromUtf8(languageTag(locale).data(), 2) + ".png");
      shown->finish(0);
    }
    LocaleSettings::setLocale(AppLocale::en);
  }

  // The key goes to whichever widget has the focus, as a real key press would.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(processUntil([&] { return findVisible<OverlayDialog>(app.get(), "aboutDialog") == nullptr; }));
}

}  // namespace
}  // namespace ixa::ui::test
