/*
 * Passes events through deliverGuarded(), which turns an exception from a handler into a log line
 * and, given a host, an alert. The event then counts as not handled.
 */
#include "ui/app/guarded_application.h"

#include <exception>

#include "i18n/strings.h"
#include "ui/dialogs/alerts.h"
#include "utils/debug_console.h"

namespace ixa::ui {
namespace {

constexpr const char* kTag = "app";

void report(QWidget* host, const std::string& what) {
  // Logged before anything is shown, so the reason is kept even with no host or when the alert
  // fails.
  logError("uncaught error in an event handler: " + what, kTag);
  if (host == nullptr) return;
  // The alert itself must not throw out of here: a failure to show it is only logged.
  try {
    const Translations& text = t();
    _showAlert(host, QString::fromStdString(text.unexpected_error() + ":\n" + what),
               QString::fromStdString(text.close()), AppIcon::Warning);
  } catch (const std::exception& e) {
    logError(std::string("the error alert could not be shown: ") + e.what(), kTag);
  }
}

}  // namespace

bool deliverGuarded(const std::function<bool()>& deliver, QWidget* host) {
  try {
    return deliver();
  } catch (const std::exception& e) {
    report(host, e.what());
  } catch (...) {
    report(host, "unknown error");
  }
  return false;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  // alertHost_ gives null if the window was destroyed before this event; the error is then only
  // logged.
  return deliverGuarded([&] { return QApplication::notify(receiver, event); }, alertHost_.data());
}

}  // namespace ixa::ui
