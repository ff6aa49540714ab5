#pragma once
// The page of an unknown route ("ERROR" / "Screen Not Found!"), and the page of a known route
// whose screen this build does not have yet.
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

}  // namespace ixa::ui
