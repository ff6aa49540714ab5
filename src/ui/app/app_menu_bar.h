#pragma once
// The main window's menu bar, drawn from menuBarModel(). Each command entry shows the current
// page's own action (Page::commandAction), so the menu, the page's button and the shortcut run
// one QAction; a command the page does not answer shows disabled, with its label and keys. The
// program's own entries (Open recent, Quit, Language, About) are the menu bar's.
#include <QObject>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "navigation/menu_bar_model.h"

class QAction;
class QMainWindow;
class QMenu;

namespace ixa::ui {

class Page;

class AppMenuBar final : public QObject {
  Q_OBJECT
 public:
  // `programName` names the program in the About dialog.
  AppMenuBar(QMainWindow& window, const QString& programName);

  // Shows `page`'s actions (nothing: every command disabled).
  void showPage(Page* page);
  // The entries of Open recent, newest first.
  void setRecentFiles(const std::vector<std::string>& paths);
  // Sets every label again in the current language.
  void retranslate();

  // What a command's entry shows now: the page's action or the disabled stand-in.
  QAction* entryAction(MenuCommand command) const;
  QMenu* recentMenu() const { return recent_; }
  QAction* quitAction() const { return quit_; }

 Q_SIGNALS:
  void recentFileChosen(const QString& path);
  void recentFilesCleared();
  void quitRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fill();
  void fillRecent();

  QMainWindow& window_;
  std::vector<QMenu*> menus_;  // in menuBarModel() order
  std::map<MenuCommand, QAction*> standIns_;
  QPointer<Page> page_;
  QMenu* recent_ = nullptr;
  QMenu* language_ = nullptr;
  QAction* quit_ = nullptr;
  QAction* about_ = nullptr;
  std::vector<std::string> recentPaths_;
};

}  // namespace ixa::ui
