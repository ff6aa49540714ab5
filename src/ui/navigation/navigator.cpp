/*
 * Keeps the order of the pages in pages_, bottom first, while the QStackedWidget base displays the
 * current one. Named routes go through build(), which maps the name to a RouteKind and that to a
 * registered factory; pushPage() takes a finished page. New pages then pass through show(), which
 * adds, focuses and announces them. pages_ must be updated before show(), because canPop() counts
 * it to decide on the back arrow.
 */
#include "ui/navigation/navigator.h"

#include <exception>
#include <utility>

#include "ui/app/app_context.h"
#include "ui/navigation/page.h"
#include "ui/screens/error_screen.h"
#include "ui/widgets/title_bar.h"
#include "utils/debug_console.h"

namespace ixa::ui {
namespace {

constexpr const char* kTag = "navigator";

}  // namespace

Navigator::Navigator(AppContext& context, QWidget* parent)
    : QStackedWidget(parent), context_(context) {
  setObjectName("navigator");
}

void Navigator::registerScreen(RouteKind kind, ScreenFactory factory) {
  factories_[kind] = std::move(factory);
}

Page* Navigator::build(const std::string& name, const RouteArgs& args) {
  const RouteKind kind = RouteGenerator::generateRoute(name);
  Page* page = nullptr;
  if (kind == RouteKind::Error) {
    page = new ErrorScreen(args, *this);
  } else if (const auto factory = factories_.find(kind); factory != factories_.end()) {
    // A screen that cannot be built (its data is broken) shows why; the program goes on.
    try {
      page = factory->second(args, *this);
    } catch (const std::exception& e) {
      logError("the screen " + name + " could not be built: " + e.what(), kTag);
      page = new FailedScreen(args, *this, QString::fromUtf8(e.what()));
    }
  } else {
    page = new NotAvailableScreen(args, *this);
  }
  // popTo() finds pages by this property; a page given to pushPage() does not pass through here.
  page->setProperty("routeName", QString::fromStdString(name));
  return page;
}

void Navigator::show(Page* page) {
  addWidget(page);
  setCurrentWidget(page);
  if (page->titleBar() != nullptr) page->titleBar()->setBackVisible(canPop());
  // Focus given to the navigator (a closing dialog gives it back) goes to the page shown.
  setFocusProxy(page);
  page->setFocus(Qt::OtherFocusReason);
  Q_EMIT topChanged(page);
}

Page* Navigator::push(const std::string& name, RouteArgs args) {
  Page* page = build(name, args);
  pages_.push_back(page);
  show(page);
  return page;
}

Page* Navigator::pushPage(Page* page) {
  pages_.push_back(page);
  show(page);
  return page;
}

Page* Navigator::pushReplacement(const std::string& name, RouteArgs args) {
  Page* page = build(name, args);
  // On an empty stack this acts as a push. The new page is shown before the old one is removed, so
  // the widget is not left without a page in between.
  Page* old = pages_.empty() ? nullptr : pages_.back();
  if (old != nullptr) pages_.pop_back();
  pages_.push_back(page);
  show(page);
  if (old != nullptr) {
    removeWidget(old);
    // Deletion waits for the event loop, since the call may come from a slot of the very page
    // being replaced.
    old->deleteLater();
  }
  return page;
}

bool Navigator::pop() {
  // The page underneath needs no new back arrow setting: its position in the stack has not changed
  // since show() set it.
  if (pages_.size() <= 1) return false;
  Page* old = pages_.back();
  pages_.pop_back();
  removeWidget(old);
  old->deleteLater();
  Page* page = pages_.back();
  setCurrentWidget(page);
  setFocusProxy(page);
  page->setFocus(Qt::OtherFocusReason);
  Q_EMIT topChanged(page);
  return true;
}

// With home, list and detail stacked, popTo("list") closes detail and returns the existing list
// page; args then go unused. They matter only when a new page is built.
Page* Navigator::popTo(const std::string& name, RouteArgs args) {
  const QString route = QString::fromStdString(name);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]->property("routeName").toString() != route) continue;
    while (pages_.size() > i + 1) pop();
    return pages_[i];
  }
  Page* page = build(name, args);
  // The stack holds just the new page before show() runs, so its back arrow is hidden although the
  // old widgets are still there.
  std::vector<Page*> old = std::exchange(pages_, {page});
  show(page);
  for (Page* gone : old) {
    removeWidget(gone);
    gone->deleteLater();
  }
  return page;
}

void Navigator::maybePop() {
  if (Page* page = top(); page != nullptr && page->interceptBack()) return;
  pop();
}

Page* Navigator::top() const { return pages_.empty() ? nullptr : pages_.back(); }

}  // namespace ixa::ui
