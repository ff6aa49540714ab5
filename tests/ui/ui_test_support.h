#pragma once
// Pieces shared by the screen tests: an App with scripted services, a loop runner, log capture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/qt_file_store.h"
#include "services/scripted_file_chooser.h"
#include "services/scripted_pdf_report_writer.h"
#include "support/captured_log.h"
#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page.h"
#include "utils/debug_console.h"

namespace ixa::ui::test {

// Runs Qt's loop until `done` answers true; false after `timeoutMs`.
inline bool processUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(5);
  }
  return true;
}

using testing_support::CapturedLog;

// The services of a test run: scripted choosers and PDF writer, real files, a launcher that
// records what it was asked to open.
struct TestServices {
  std::shared_ptr<ScriptedFileChooser> chooser =
      std::make_shared<ScriptedFileChooser>(std::nullopt);
  std::shared_ptr<ScriptedPdfReportWriter> pdf = std::make_shared<ScriptedPdfReportWriter>();
  std::vector<std::string> launched;
  bool launcherOpens = false;

  AppContext context(const CustomDefaults& flavor) {
    AppContext context;
    context.flavor = flavor;
    context.saveChooser = chooser;
    context.openChooser = chooser;
    context.files = std::make_shared<QtFileStore>();
    context.pdfWriter = pdf;
    context.launcher = [this](const std::string& url) {
      launched.push_back(url);
      return launcherOpens;
    };
    context.version = [] { return std::string("1.0.0"); };
    return context;
  }
};

// An App shown offscreen at 1024x768.
inline std::unique_ptr<App> makeApp(AppContext context) {
  auto app = std::make_unique<App>(std::move(context));
  app->resize(1024, 768);
  app->show();
  // Window shortcuts (Escape, Alt+Left, the bottom bar's keys) need the active window.
  app->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(app.get()));
  return app;
}

// What of a dialog is cut off: each visible label or button whose text needs more room than it
// has, and the card when it leaves the window. Empty when everything fits.
inline std::vector<std::string> clippedIn(QWidget* dialog) {
  QApplication::processEvents();
  std::vector<std::string> clipped;
  const auto name = [](const QWidget* w, const QString& text) {
    return (w->metaObject()->className() + (" '" + text.left(40) + "'")).toStdString();
  };
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(dialog) || label->text().isEmpty()) continue;
    const bool fits = label->wordWrap()
                          ? label->heightForWidth(label->width()) <= label->height() &&
                                label->minimumSizeHint().width() <= label->width()
                          : label->sizeHint().width() <= label->width() &&
                                label->sizeHint().height() <= label->height();
    if (!fits) clipped.push_back(name(label, label->text()));
  }
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(dialog)) continue;
    if (button->sizeHint().width() > button->width() ||
        button->minimumSizeHint().height() > button->height())
      clipped.push_back(name(button, button->text()));
  }
  // Every child stays inside its parent's area horizontally (vertical overflow scrolls).
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(dialog) || child->parentWidget() == nullptr) continue;
    if (child->objectName() == "focusRing") continue;
    const QRect area = child->parentWidget()->rect();
    if (child->geometry().left() < area.left() || child->geometry().right() > area.right())
      clipped.push_back(name(child, "outside its parent"));
  }
  return clipped;
}

template <typename W>
W* findVisible(QWidget* root, const QString& name = {}) {
  for (W* widget : root->findChildren<W*>(name)) {
    if (widget->isVisible()) return widget;
  }
  return nullptr;
}

}  // namespace ixa::ui::test
