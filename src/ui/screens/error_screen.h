#pragma once
// The page of an unknown route ("ERROR" / "Screen Not Found!"), the page of a known route whose
// screen this build does not have yet, and the page of a screen that could not be built.
#include "ui/navigation/page.h"

namespace ixa::ui {

class ErrorScreen final : public Page {
  Q_OBJECT
 public:
  ErrorScreen(const RouteArgs& args, Navigator& navigator);
};

class NotAvailableScreen final : public Page {
  Q_OBJECT
 public:
  NotAvailableScreen(const RouteArgs& args, Navigator& navigator);
};

// A screen that could not be built: its route's title bar and, in place of its content, why
// (name "failureText"). failure() answers the same text.
class FailedScreen final : public Page {
  Q_OBJECT
 public:
  FailedScreen(const RouteArgs& args, Navigator& navigator, const QString& reason);
  QString failure() const override { return reason_; }

 private:
  QString reason_;
};

}  // namespace ixa::ui
