#pragma once
// The root view: the main window with the navigator of pages, the back request (Escape,
// Alt+Left) and the overlays (drawer, dialogs, toasts) over the pages.
//
// Back on the bottom page does nothing: a stray Escape must not throw away the user's unsaved
// edits by closing the program. Closing the window quits as usual.
#include <QMainWindow>
#include <string>

#include "device_manager/device_manager_event.h"  // RouteArgs
#include "ui/app/app_context.h"

namespace ixa::ui {

class Navigator;

class App final : public QMainWindow {
  Q_OBJECT
 public:
  // Installs the state-change observer, applies the flavour's title and theme and registers the
  // screens. Opens nothing yet: see start().
  explicit App(AppContext context, QWidget* parent = nullptr);

  // Opens the first page: "devices_browser" with "Home", or another route.
  void start();
  void start(const std::string& route, RouteArgs args);

  Navigator& navigator() const { return *navigator_; }
  AppContext& context() { return context_; }
  // The system's back request: the topmost overlay answers it, else the navigator pops.
  void backRequested();
  // A one-line notice along the bottom of the window that stays while the program runs (name
  // "notice"), e.g. why USB is unavailable.
  void showNotice(const QString& text);

 private:
  AppContext context_;
  Navigator* navigator_;
};

}  // namespace ixa::ui
