#pragma once
// One full-window page of the navigator: a screen with its route arguments.
#include <QWidget>
#include <functional>

#include "device_manager/device_manager_event.h"  // RouteArgs
#include "i18n/app_locale.h"
#include "navigation/menu_command.h"

class QAction;

namespace ixa::ui {

class Navigator;
class TitleBar;
struct AppContext;

class Page : public QWidget {
  Q_OBJECT
 public:
  Page(RouteArgs args, Navigator& navigator, QWidget* parent = nullptr);

  const RouteArgs& args() const { return args_; }
  Navigator& navigator() const { return navigator_; }
  AppContext& context() const;

  // True once the page shows what it was opened for (the catalogue, a loaded device, an error),
  // so a screenshot taken then is meaningful.
  virtual bool settled() const { return true; }
  // Why the page shows an error in place of what it was opened for; empty when it shows it.
  virtual QString failure() const { return {}; }

  // The system's back request (Escape, Alt+Left) on the top page: true when the page answered
  // it itself (a detail screen closes with its result); false lets the navigator pop it.
  virtual bool interceptBack() { return false; }

  // Leaving the page for another place (the drawer's Home): runs `proceed` once the page lets
  // it go; a page holding unsaved work asks first, and may never call it.
  virtual void leave(std::function<void()> proceed) { proceed(); }

  // The page's own action for a menu command, when the command applies to the page (the
  // action may be disabled for now); nothing lets the menu show the command disabled.
  virtual QAction* commandAction(MenuCommand) const { return nullptr; }

  // The page's title bar, when it has one; the navigator shows its back arrow on pushed pages.
  TitleBar* titleBar() const { return titleBar_; }

 protected:
  // Puts a title bar (with the drawer button when `withDrawer`) on top of `layout`'s page.
  TitleBar* makeTitleBar(const QString& title, bool withDrawer);

  // The program's language changed: the page shows its texts in the new one, from the state it
  // holds (whatever the user typed or changed stays). Called once per language, however many
  // language-change events Qt delivers for one switch.
  virtual void retranslate() {}
  void changeEvent(QEvent* event) override;

 Q_SIGNALS:
  void settledChanged();

 private:
  TitleBar* titleBar_ = nullptr;
  AppLocale shownLocale_;
  RouteArgs args_;
  Navigator& navigator_;
};

}  // namespace ixa::ui
