/*
 * Builds the main window: a navigator with the stack of pages, the menu bar, the back shortcuts
 * and file drops. A dropped file or a recent one goes to openConfigurationFile, which looks up the
 * devices that fit it and asks when there are several; openOnDevice then lets the open pages leave
 * before it shows the device. Whenever the top page changes, the menus and the title follow, and a
 * file used on a device screen enters the recent list. The constructor registers the screens, so
 * it has to be done before start pushes the first route.
 */
#include "ui/app/app.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <memory>

#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "navigation/window_title.h"
#include "services/configuration_file_devices.h"
#include "services/recent_files.h"
#include "ui/app/app_menu_bar.h"
#include "ui/app/app_settings.h"
#include "ui/dialogs/alerts.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page.h"
#include "ui/screens/collaudo/collaudo_routes.h"
#include "ui/screens/device_editor/open_editor.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/devices_browser/devices_browser_screen.h"
#include "ui/screens/nfc_test/test_nfc_screen.h"
#include "ui/screens/nfc_test/test_zepd_screen.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"
#include "ui/widgets/overlay.h"
#include "utils/custom_bloc_observer.h"
#include "utils/debug_console.h"

namespace ixa::ui {
namespace {

// How long a file opened by name may take to show its device with the file loaded.
constexpr std::chrono::seconds kOpenTimeout(15);

// The one local file a drag carries, or nothing.
QString draggedFile(const QMimeData* data) {
  // Several files at once, or a web address, give an empty string, which both drag handlers treat
  // as nothing to open.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

// Lets every page of the stack go, top first (each may ask about its unsaved edits), then runs
// `proceed`; a page that keeps its edits stops it.
void leavePages(std::vector<QPointer<Page>> pages, std::function<void()> proceed) {
  while (!pages.empty() && pages.back().isNull()) pages.pop_back();
  // Ends the chain: with no page left, or all of them destroyed meanwhile, there is nobody to ask.
  if (pages.empty()) {
    proceed();
    return;
  }
  Page* page = pages.back();
  // Taken off before the rest of the list moves into the callback, so the next round starts with
  // the page below.
  pages.pop_back();
  page->leave([pages = std::move(pages), proceed = std::move(proceed)]() mutable {
    leavePages(std::move(pages), std::move(proceed));
  });
}

}  // namespace

App::App(AppContext context, QWidget* parent) : QMainWindow(parent), context_(std::move(context)) {
  setObjectName("app");
  setBlocObserver(std::make_shared<CustomBlocObserver>());
  setWindowTitle(QString::fromStdString(context_.flavor.title));
  setPalette(applicationPalette(context_.flavor));
  new FocusRing(this);

  auto* root = new QWidget(this);
  root->setObjectName("appRoot");
  auto* layout = new QVBoxLayout(root);
  layout->setContentsMargins(0, 0, 0, 0);
  navigator_ = new Navigator(context_, root);
  layout->addWidget(navigator_);
  setCentralWidget(root);
  menus_ = new AppMenuBar(*this, QString::fromStdString(context_.flavor.title));
  menus_->setRecentFiles(RecentFiles(storedRecentFiles()).paths());
  // Quitting goes through close and thus through closeEvent, which stores the window geometry.
  connect(menus_, &AppMenuBar::quitRequested, this, &QWidget::close);
  // Opened from the event loop: the menu that chose the file may be rebuilt meanwhile.
  connect(
      menus_, &AppMenuBar::recentFileChosen, this,
      [this](const QString& path) { openRecentFile(path); }, Qt::QueuedConnection);
  connect(menus_, &AppMenuBar::recentFilesCleared, this, [this] {
    // The stored list and the menu are separate copies, so both have to be emptied.
    storeRecentFiles({});
    menus_->setRecentFiles({});
  });
  connect(navigator_, &Navigator::topChanged, this, &App::onTopChanged);
  // While a dialog holds the page, the menus wait too.
  navigator_->installEventFilter(this);
  setAcceptDrops(true);

  navigator_->registerScreen(RouteKind::DevicesBrowser, [](const RouteArgs& args, Navigator& nav) {
    return new DevicesBrowserScreen(args, nav);
  });
  navigator_->registerScreen(RouteKind::DeviceManager, [](const RouteArgs& args, Navigator& nav) {
    return new DeviceManagerScreen(args, nav);
  });
  registerCollaudoScreens(*navigator_);
  navigator_->registerScreen(RouteKind::TestNfc, [](const RouteArgs& args, Navigator& nav) {
    return new TestNfcScreen(args, nav);
  });
  navigator_->registerScreen(RouteKind::TestZepd, [](const RouteArgs& args, Navigator& nav) {
    return new TestZepdScreen(args, nav);
  });

  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
        QKeySequence(Qt::Key_Back)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, &App::backRequested);
  }
  setMinimumSize(720, 540);
  resize(1024, 768);
}

bool App::eventFilter(QObject* watched, QEvent* event) {
  if (watched == navigator_ && event->type() == QEvent::EnabledChange) {
    // The event comes for enabling and disabling alike, so the current state is copied rather than
    // toggled.
    menuBar()->setEnabled(navigator_->isEnabled());
  }
  return QMainWindow::eventFilter(watched, event);
}

void App::onTopChanged(Page* page) {
  menus_->showPage(page);
  // A screen comes to the top again when the page above it goes. The property marks it as
  // connected already; a second connect would run updateTitle and rememberFile twice for each
  // signal.
  if (auto* screen = qobject_cast<DeviceManagerScreen*>(page);
      screen != nullptr && !screen->property("ixaAppFollows").toBool()) {
    screen->setProperty("ixaAppFollows", true);
    connect(screen, &DeviceManagerScreen::shownFileChanged, this, &App::updateTitle);
    connect(screen, &DeviceManagerScreen::configurationFileUsed, this, &App::rememberFile);
  }
  updateTitle();
}

void App::updateTitle() {
  // The device screen nearest the top: its detail screens show its device and file too.
  const DeviceManagerScreen* screen = nullptr;
  const std::vector<Page*>& pages = navigator_->pages();
  for (auto it = pages.rbegin(); it != pages.rend() && screen == nullptr; ++it) {
    screen = qobject_cast<const DeviceManagerScreen*>(*it);
  }
  const QString file = screen != nullptr ? screen->shownFile() : QString();
  // Without a device screen the path is empty, which clears the file of the page shown before.
  setWindowFilePath(file);
  setWindowTitle(QString::fromStdString(ixa::windowTitle(
      context_.flavor.title, screen != nullptr ? screen->catalogueDevice().name : "",
      file.toStdString())));
}

void App::rememberFile(const QString& path) {
  // The stored list is the source: it is read, changed and stored again, and the menu gets the
  // same result.
  RecentFiles recent(storedRecentFiles());
  recent.add(path.toStdString());
  storeRecentFiles(recent.paths());
  menus_->setRecentFiles(recent.paths());
}

void App::openRecentFile(const QString& path) {
  // A file gone, moved or changed into something else since: said, and the entry may go.
  const FileDevices found = devicesForFile(path.toStdString(), context_.flavor);
  if (!found.devices.empty()) {
    openConfigurationFile(path);
    return;
  }
  logWarning("recent file not opened: " + found.error, "app");
  const Translations& text = t();
  _showYesNoAlert(navigator_, QString::fromStdString(text.recent_unavailable()),
                  QString::fromStdString(found.error + "\n\n" + text.recent_remove_question()),
                  QString::fromStdString(text.recent_remove()),
                  QString::fromStdString(text.recent_keep()), AppIcon::Warning,
                  [self = QPointer<App>(this), path](bool remove) {
                    // The answer may come after the window is gone, hence the guarded pointer;
                    // keeping the entry changes nothing.
                    if (!self || !remove) return;
                    // Read again, because the list may have changed while the question was open.
                    RecentFiles recent(storedRecentFiles());
                    recent.remove(path.toStdString());
                    storeRecentFiles(recent.paths());
                    self->menus_->setRecentFiles(recent.paths());
                  });
}

App::FileOpening App::openConfigurationFile(
    const QString& path, std::function<void(bool ok, const QString& message)> done) {
  // An empty callback becomes one that does nothing, so the code below can call it unchecked.
  if (!done) done = [](bool, const QString&) {};
  const FileDevices found = devicesForFile(path.toStdString(), context_.flavor);
  if (found.devices.empty()) {
    const QString why = QString::fromStdString(found.error);
    logWarning("not opened: " + found.error, "app");
    _showAlert(navigator_, why, QString::fromStdString(t().close()), AppIcon::Warning);
    done(false, why);
    return FileOpening::Refused;
  }
  if (found.devices.size() == 1) {
    // A single match needs no question. Opening only says that the work has begun; the outcome is
    // reported through done.
    openOnDevice(found.devices.front(), path, std::move(done));
    return FileOpening::Opening;
  }
  QStringList names;
  for (const OrvDevice& device : found.devices) names.append(QString::fromStdString(device.name));
  showChoiceAlert(navigator_, QString::fromStdString(t().choose_device()), names,
                  QString::fromStdString(t().cancel()),
                  [this, devices = found.devices, path, done = std::move(done)](int chosen) {
                    // Checked before the cast to an unsigned index: a negative answer, when no
                    // device was picked, would otherwise turn into a huge one.
                    if (chosen < 0 || chosen >= static_cast<int>(devices.size())) {
                      done(false, QStringLiteral("no device was chosen"));
                      return;
                    }
                    openOnDevice(devices[static_cast<std::size_t>(chosen)], path, done);
                  });
  return FileOpening::Choosing;
}

void App::openOnDevice(const OrvDevice& device, const QString& path,
                       std::function<void(bool, const QString&)> done) {
  std::vector<QPointer<Page>> pages;
  for (int i = 0; i < navigator_->count(); ++i) {
    // Kept as guarded pointers, because a page may be destroyed while another one is still asking
    // about its edits.
    if (auto* page = qobject_cast<Page*>(navigator_->widget(i))) pages.emplace_back(page);
  }
  // The pages may answer much later, so the callback must notice when the window no longer exists.
  QPointer<App> self(this);
  leavePages(std::move(pages), [self, device, path, done = std::move(done)] {
    if (!self) return;
    self->navigator_->popTo(std::string(kRouteDevicesBrowser),
                            homeRouteArgs(self->context_.flavor));
    self->navigator_->pushReplacement(
        std::string(kRouteDeviceManager),
        {{kArgDevice, device}, {kArgCustomValues, self->context_.flavor}});
    // done is handed on rather than called here, since the device screen has only just been pushed
    // and the file is not loaded yet.
    prepareEditorWhenSettled(*self, path.toStdString(), std::nullopt, kOpenTimeout, done);
  });
}

void App::restoreWindowSettings() {
  // With nothing stored, as on a first start, the window keeps the 1024 by 768 set in the
  // constructor.
  if (const QByteArray geometry = storedWindowGeometry(); !geometry.isEmpty()) {
    restoreGeometry(geometry);
  }
}

void App::showWhenDrawn() {
  // The pages' blocs post each step to the event loop; the steps that wait on nothing run here,
  // a few rounds at most (each may post the next).
  constexpr int kRounds = 8;
  // The limit keeps a page that waits for something slower from holding the window back; it is
  // then shown unsettled.
  for (int round = 0; round < kRounds; ++round) {
    const Page* top = navigator_->top();
    if (top != nullptr && top->settled()) break;
    // Delivers only events already posted, so no user input is handled before the window is
    // visible.
    QCoreApplication::sendPostedEvents();
  }
  show();
}

void App::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // The base class decides first, so the geometry is stored only when the window really closes.
  if (event->isAccepted()) storeWindowGeometry(saveGeometry());
}

void App::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers the drop only if the drag was accepted here; dropEvent still checks the file
  // again.
  if (!draggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void App::dropEvent(QDropEvent* event) {
  const QString path = draggedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop has ended: the file manager is not kept waiting for the questions.
  QMetaObject::invokeMethod(
      this, [this, path] { openConfigurationFile(path); }, Qt::QueuedConnection);
}

void App::start() { start(std::string(kRouteDevicesBrowser), homeRouteArgs(context_.flavor)); }

void App::start(const std::string& route, RouteArgs args) {
  navigator_->push(route, std::move(args));
}

void App::backRequested() {
  // An open overlay takes the request first, and the page below it stays where it is.
  if (Overlay* overlay = Overlay::topmost(centralWidget())) {
    overlay->backRequested();
    return;
  }
  navigator_->maybePop();
}

void App::showNotice(const QString& text) {
  // A label rather than a status message: menus' status tips would replace a message.
  auto* notice = statusBar()->findChild<QLabel*>("notice");
  // Created with the first notice and found by its object name afterwards, so later notices change
  // the same label instead of adding more.
  if (notice == nullptr) {
    notice = new QLabel(statusBar());
    notice->setObjectName("notice");
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(notice, 1);
  }
  notice->setText(text);
  notice->setAccessibleName(text);
}

}  // namespace ixa::ui
