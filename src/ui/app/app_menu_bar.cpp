#include "ui/app/app_menu_bar.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "i18n/strings.h"
#include "services/recent_files.h"
#include "ui/app/language_menu.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/navigation/page.h"

namespace ixa::ui {
namespace {

QString label(std::string_view key) { return QString::fromStdString(menuLabel(key)); }

// The length goes along with the data, so the key text need not end in a null character.
QKeySequence keysOf(const MenuEntry& entry) {
  return QKeySequence(
      QString::fromUtf8(entry.keys.data(), static_cast<qsizetype>(entry.keys.size())));
}

// A disabled entry shows its keys after a tab, as a live action shows its shortcut, without
// holding a shortcut that could make a page's key ambiguous.
QString standInText(const MenuEntry& entry) {
  QString text = label(entry.labelKey);
  if (!entry.keys.empty()) text += '\t' + keysOf(entry).toString(QKeySequence::NativeText);
  return text;
}

}  // namespace

AppMenuBar::AppMenuBar(QMainWindow& window, const QString& programName)
    : QObject(&window), window_(window) {
  QMenuBar* bar = window_.menuBar();
  bar->setObjectName("menuBar");
  for (const MenuModel& model : menuBarModel()) {
    QMenu* menu = bar->addMenu(label(model.titleKey));
    menu->setObjectName(QString::fromUtf8(model.titleKey.data(),
                                          static_cast<qsizetype>(model.titleKey.size())));
    menus_.push_back(menu);
    for (const MenuEntry& entry : model.entries) {
      if (!entry.command) continue;
      auto* standIn = new QAction(standInText(entry), this);
      standIn->setObjectName(QStringLiteral("standIn_%1")
                                 .arg(QString::fromUtf8(entry.labelKey.data(),
                                                        static_cast<qsizetype>(entry.labelKey.size()))));
      standIn->setCheckable(entry.checkable);
      standIn->setEnabled(false);
      standIns_[*entry.command] = standIn;
    }
  }
  recent_ = new QMenu(bar);
  recent_->setObjectName("menu_recent");
  language_ = new QMenu(bar);
  language_->setObjectName("menu_language");
  fillLanguageMenu(*language_);
  quit_ = new QAction(this);
  quit_->setObjectName("menuQuit");
  // On macOS the Quit and About roles let Qt move these entries into the application menu.
  quit_->setMenuRole(QAction::QuitRole);
  quit_->setShortcutContext(Qt::WindowShortcut);
  connect(quit_, &QAction::triggered, this, &AppMenuBar::quitRequested);
  about_ = makeAboutAction(&window_, programName, this);
  about_->setObjectName("menuAbout");
  about_->setMenuRole(QAction::AboutRole);
  retranslate();
  window_.installEventFilter(this);
}

// Changes texts in place on the same actions, so the menus need no refill. Actions that belong to
// a page are not touched here.
void AppMenuBar::retranslate() {
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    menus_[i]->setTitle(label(menuBarModel()[i].titleKey));
    for (const MenuEntry& entry : menuBarModel()[i].entries) {
      switch (entry.kind) {
        case MenuEntry::Kind::Command:
          standIns_.at(*entry.command)->setText(standInText(entry));
          break;
        case MenuEntry::Kind::Recent:
          recent_->setTitle(label(entry.labelKey));
          break;
        case MenuEntry::Kind::Quit:
          quit_->setText(label(entry.labelKey));
          quit_->setShortcut(keysOf(entry));
          break;
        case MenuEntry::Kind::Language:
          language_->setTitle(label(entry.labelKey));
          break;
        case MenuEntry::Kind::About:
          about_->setText(label(entry.labelKey));
          break;
        case MenuEntry::Kind::Separator:
          break;
      }
    }
  }
  // The recent list is rebuilt as well, because its "none" and "clear" entries are translated
  // texts.
  fillRecent();
}

void AppMenuBar::showPage(Page* page) {
  page_ = page;
  fill();
}

void AppMenuBar::fill() {
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    QMenu* menu = menus_[i];
    menu->clear();  // deletes only its separators: the actions belong to pages and to this
    for (const MenuEntry& entry : menuBarModel()[i].entries) {
      switch (entry.kind) {
        case MenuEntry::Kind::Command:
          menu->addAction(entryAction(*entry.command));
          break;
        case MenuEntry::Kind::Recent:
          menu->addMenu(recent_);
          break;
        case MenuEntry::Kind::Quit:
          menu->addAction(quit_);
          break;
        case MenuEntry::Kind::Language:
          menu->addMenu(language_);
          break;
        case MenuEntry::Kind::About:
          menu->addAction(about_);
          break;
        case MenuEntry::Kind::Separator:
          menu->addSeparator();
          break;
      }
    }
  }
}

QAction* AppMenuBar::entryAction(MenuCommand command) const {
  if (page_) {
    if (QAction* action = page_->commandAction(command)) return action;
  }
  return standIns_.at(command);
}

void AppMenuBar::setRecentFiles(const std::vector<std::string>& paths) {
  recentPaths_ = paths;
  fillRecent();
}

void AppMenuBar::fillRecent() {
  // The menu owns the entries it made from texts, so clearing deletes them together with their
  // connections.
  recent_->clear();
  for (std::size_t i = 0; i < recentPaths_.size(); ++i) {
    const QString path = QString::fromStdString(recentPaths_[i]);
    // The label is made from the position and the path; the full path goes into the tool tip and
    // status tip.
    QAction* entry = recent_->addAction(QString::fromStdString(recentFileLabel(i, recentPaths_[i])));
    entry->setObjectName(QStringLiteral("recent%1").arg(i));
    entry->setToolTip(path);
    entry->setStatusTip(path);
    // The path is captured by value because the entry outlives this loop.
    connect(entry, &QAction::triggered, this, [this, path] { Q_EMIT recentFileChosen(path); });
  }
  if (recentPaths_.empty()) {
    recent_->addAction(QString::fromStdString(t().menu_recent_none()))->setEnabled(false);
  }
  recent_->setToolTipsVisible(true);
  recent_->addSeparator();
  QAction* clear = recent_->addAction(QString::fromStdString(t().menu_recent_clear()));
  clear->setObjectName("recentClear");
  // With no paths the menu shows a disabled "none" entry, a separator and a disabled "clear".
  clear->setEnabled(!recentPaths_.empty());
  connect(clear, &QAction::triggered, this, &AppMenuBar::recentFilesCleared);
}

bool AppMenuBar::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed: the base class's answer lets it go on to the window.
  if (watched == &window_ && event->type() == QEvent::LanguageChange) retranslate();
  return QObject::eventFilter(watched, event);
}

}  // namespace ixa::ui
