#pragma once
// The root view: the main window with the navigator of pages, the back request (Escape,
// Alt+Left) and the overlays (drawer, dialogs, toasts) over the pages.
//
// Back on the bottom page does nothing: a stray Escape must not throw away the user's unsaved
// edits by closing the program. Closing the window quits as usual.
//
// The menu bar follows the top page (see AppMenuBar); the title names the device shown, its file
// and the unsaved mark. A configuration file named on the command line, dropped on the window or
// picked from the recent files opens the device it belongs to with the file loaded.
#include <QMainWindow>
#include <functional>
#include <string>

#include "device_manager/device_manager_event.h"  // RouteArgs
#include "models/orv_device.h"
#include "ui/app/app_context.h"

namespace ixa::ui {

class AppMenuBar;
class Navigator;
class Page;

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

  AppMenuBar& menus() const { return *menus_; }

  // How opening a file by name went on at once.
  enum class FileOpening { Opening, Choosing, Refused };
  // Opens the catalogue device the configuration at `path` belongs to (the user picks one when
  // several share its model) with the file loaded, once the pages shown let go of their unsaved
  // edits. A file of no catalogue device is refused with a message. `done` learns the end:
  // loaded, or why not (refused, cancelled, not loaded).
  FileOpening openConfigurationFile(const QString& path,
                                    std::function<void(bool ok, const QString& message)> done = {});

  // A recent file (File > Open recent): opened as openConfigurationFile opens a file; one that
  // cannot be opened any more is said to be so, with the offer to remove it from the list.
  void openRecentFile(const QString& path);

  // Puts back the window's size and position of the last run.
  void restoreWindowSettings();
  // Shows the window once the first page has drawn what needs nothing from outside (the
  // catalogue, a description, a file given at start): its first paint is then the page, not a
  // loading state painted over at once. A page waiting on a device is shown waiting.
  void showWhenDrawn();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void onTopChanged(Page* page);
  void updateTitle();
  void rememberFile(const QString& path);
  void openOnDevice(const OrvDevice& device, const QString& path,
                    std::function<void(bool, const QString&)> done);

  AppContext context_;
  Navigator* navigator_;
  AppMenuBar* menus_;
};

}  // namespace ixa::ui
