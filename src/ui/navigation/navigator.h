#pragma once
// The stack of full-window pages, opened by route name.
//
// Guarantees: push puts a new page on top (the one underneath stays, untouched); pushReplacement
// replaces the top page, which is destroyed; pop removes the top page unless it is the only one,
// so the window always shows a page. Unknown names open the error screen.
#include <QStackedWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device_manager/device_manager_event.h"  // RouteArgs
#include "navigation/route_generator.h"

namespace ixa::ui {

struct AppContext;
class Page;

class Navigator final : public QStackedWidget {
  Q_OBJECT
 public:
  // Builds the page of one route; the navigator parents it.
  using ScreenFactory = std::function<Page*(const RouteArgs& args, Navigator& navigator)>;

  Navigator(AppContext& context, QWidget* parent = nullptr);

  // Screens of routes that later parts of the program add; a known route without a screen shows
  // a "NOT AVAILABLE" page.
  void registerScreen(RouteKind kind, ScreenFactory factory);

  Page* push(const std::string& name, RouteArgs args);
  // Pushes a page built by its caller (detail screens that hand a result back); the navigator
  // parents it.
  Page* pushPage(Page* page);
  Page* pushReplacement(const std::string& name, RouteArgs args);
  // Removes the top page; false (and nothing changes) when it is the bottom page.
  bool pop();
  // Goes back to the lowest page of route `name`, closing those above it; without one, a new
  // page of that route becomes the only page. Never stacks a second one.
  Page* popTo(const std::string& name, RouteArgs args);
  // The system's back request: the top page may answer it itself; otherwise pops, except on the
  // bottom page, where it does nothing.
  void maybePop();

  Page* top() const;
  int depth() const { return static_cast<int>(pages_.size()); }
  // The pages in the stack, bottom first (a replaced page may stay a child a while longer).
  const std::vector<Page*>& pages() const { return pages_; }
  // Whether the top page may go back (its title bar shows the back arrow).
  bool canPop() const { return pages_.size() > 1; }
  AppContext& context() const { return context_; }

 Q_SIGNALS:
  // The top page changed (pushed, replaced or popped).
  void topChanged(ixa::ui::Page* page);

 private:
  Page* build(const std::string& name, const RouteArgs& args);
  void show(Page* page);

  AppContext& context_;
  std::map<RouteKind, ScreenFactory> factories_;
  std::vector<Page*> pages_;
};

}  // namespace ixa::ui
