// Every kind of dialog fits its texts: with the longest text of each language, in a window of
// 1024x768 and in one of 512x384 (the same screen at scale 2), no label or button is cut off,
// the card stays inside the window, and content taller than the window scrolls.
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>

#include "flows/unsaved_edits_guard.h"
#include "i18n/strings.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/dialogs/wait_alert.h"
#include "ui/ui_test_support.h"

namespace ixa::ui::test {
namespace {

// The longest plain text of the current language.
QString longestText() {
  // Follows the current locale, so the language has to be set before the call. Length is counted
  // in bytes of the stored string, not in pixels, and the first of several equally long texts
  // wins.
  std::string longest;
  for (const std::string_view key : Translations::keys()) {
    // A key whose lookup yields no plain text is skipped.
    if (const auto text = t().lookup(key); text && text->size() > longest.size()) longest = *text;
  }
  return QString::fromStdString(longest);
}

// One row of the table below: `name` identifies the dialog in a failure message, and `open` shows
// it over the given parent with the given text and returns it for measuring and closing.
struct DialogKind {
  const char* name;
  std::function<OverlayDialog*(QWidget*, const QString&)> open;
};

std::vector<DialogKind> dialogKinds() {
  // The lambdas below capture this helper by value because they are called after the function has
  // returned. They look up their button texts when they open, so these come out in the language
  // set at that moment.
  auto q = [](const std::string& text) { return QString::fromStdString(text); };
  return {
      {"alert",
       [q](QWidget* c, const QString& s) {
         return _showAlert(c, s, q(t().close()), AppIcon::Warning);
       }},
      {"yes/no",
       [q](QWidget* c, const QString& s) {
         return _showYesNoAlert(c, s, s, q(t().yes()), q(t().no()), AppIcon::Warning, {});
       }},
      {"discard question (its own texts)",
       [q](QWidget* c, const QString&) {
         return _showYesNoAlert(c, q(t().discardtitle()), q(t().discardmessage()), q(t().yes()),
                                q(t().no()), AppIcon::Warning, {});
       }},
      {"wrong device",
       [](QWidget* c, const QString& s) {
         return _showAlert_withOptions(c, s, s, AppIcon::CancelCircle, {});
       }},
      {"general alert",
       [q](QWidget* c, const QString& s) { return showGeneralAlert(c, s, q(t().close())); }},
      {"unsaved edits",
       [](QWidget* c, const QString& s) {
         // Only the message is replaced by the long text; the title and the buttons keep their own
         // wording.
         UnsavedQuestion question = unsavedQuestion();
         question.message = s.toStdString();
         return showUnsavedEditsAlert(c, question, {});
       }},
      {"password pad",
       [](QWidget* c, const QString& s) { return PasswordReqWidget::open(c, s, 3, {}); }},
      {"about",
       [](QWidget* c, const QString& s) {
         // Fixed version texts make the layout independent of the installed libraries, and the
         // empty last one covers a version without text.
         return showAbout(c, aboutContent(s.toStdString(), {"1.0.0", "6.4.2", "1.0.26", ""}));
       }},
      {"differences (forty lines)",
       [q](QWidget* c, const QString& s) {
         QStringList lines;
         for (int i = 0; i < 40; ++i) lines << s;
         return showDifferencesAlert(c, q(t().preview_title()), s, lines, q(t().preview_cancel()),
                                     q(t().preview_write()), {});
       }},
      {"wait alert",
       [](QWidget* c, const QString& s) {
         return WaitAlert::open(c, {s, s, true, Qt::white, Qt::black, QStringLiteral("none")}, {});
       }},
  };
}

TEST(DialogFitTest, EveryDialogKindFitsTheLongestTextsInEveryLanguageAndSize) {
  // The locale is shared by the whole process, so it is remembered here and put back after the
  // loops.
  const AppLocale before = LocaleSettings::currentLocale();
  for (const AppLocale locale : LocaleSettings::supportedLocales) {
    LocaleSettings::setLocale(locale);
    const QString longest = longestText();
    for (const QSize size : {QSize(1024, 768), QSize(512, 384)}) {
      QMainWindow window;
      window.setCentralWidget(new QWidget);
      window.resize(size);
      window.show();
      // Sizes and visibility are only meaningful once the window is really on the screen.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      for (const DialogKind& kind : dialogKinds()) {
        SCOPED_TRACE(std::string(languageTag(locale)) + " " + std::to_string(size.width()) + "x" +
                     std::to_string(size.height()) + " " + kind.name);
        OverlayDialog* dialog = kind.open(window.centralWidget(), longest);
        // Lets pending layout and resize events run before anything is measured.
        QApplication::processEvents();
        // Compared with an empty list, not just tested for emptiness, so that a failure prints
        // what was clipped.
        EXPECT_EQ(clippedIn(dialog), std::vector<std::string>{});
        const QRect card = dialog->card()->geometry();
        EXPECT_TRUE(dialog->rect().contains(card)) << "card outside the window";
        // Taller than the window: the content scrolls instead of being cut.
        auto* scroller = dialog->findChild<QScrollArea*>("dialogScroller");
        ASSERT_NE(scroller, nullptr);
        // Short content needs no scroll bar, so its presence is required only when the content is
        // higher than the visible part.
        if (scroller->widget()->height() > scroller->viewport()->height()) {
          EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
        }
        dialog->finish(0);
        // Processes what closing leaves behind, so that the next kind opens over an idle window.
        QApplication::processEvents();
      }
    }
  }
  LocaleSettings::setLocale(before);
}

// A dialog opened in a small window grows with it and keeps fitting when the window is resized.
TEST(DialogFitTest, TheCardFollowsTheWindowSize) {
  QMainWindow window;
  window.setCentralWidget(new QWidget);
  window.resize(420, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  OverlayDialog* dialog = _showYesNoAlert(
      window.centralWidget(), QString::fromStdString(t().discardtitle()),
      QString::fromStdString(t().discardmessage()), "YES", "NO", AppIcon::Warning, {});
  // Taken before the window grows, because the card's width changes in place.
  const int narrow = dialog->card()->width();
  window.resize(1024, 768);
  // The card is laid out again through events, so they have to run before its new width is read.
  QApplication::processEvents();
  EXPECT_GT(dialog->card()->width(), narrow);
  EXPECT_EQ(clippedIn(dialog), std::vector<std::string>{});
  dialog->finish(0);
}

}  // namespace
}  // namespace ixa::ui::test
