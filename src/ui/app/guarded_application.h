#pragma once
// The program's QApplication: no exception leaves an event handler.
//
// Screens and flows catch what they expect at their own boundary; whatever still reaches the
// event loop (a bug, or data broken in a way nobody foresaw) is caught here, logged (unit "app")
// and shown in an error alert with its reason over the main window, and the program goes on.
// Qt must never unwind through its own frames: that aborts the program.
#include <QApplication>
#include <QPointer>
#include <functional>
#include <string>

namespace ixa::ui {

class GuardedApplication final : public QApplication {
  Q_OBJECT
 public:
  GuardedApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The window the error alerts go over; none: the error is only logged.
  void setAlertHost(QWidget* host) { alertHost_ = host; }

 private:
  QPointer<QWidget> alertHost_;
};

// Runs `deliver` and answers its result; an exception it throws is logged and shown in an error
// alert over `host` (when there is one), and false is answered. The body of notify, on its own
// for the tests.
bool deliverGuarded(const std::function<bool()>& deliver, QWidget* host);

}  // namespace ixa::ui
