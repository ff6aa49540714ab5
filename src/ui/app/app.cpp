#include "ui/app/app.h"

#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>
#include <memory>

#include "navigation/route_generator.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/collaudo/collaudo_routes.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/devices_browser/devices_browser_screen.h"
#include "ui/screens/nfc_test/test_nfc_screen.h"
#include "ui/screens/nfc_test/test_zepd_screen.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"
#include "ui/widgets/overlay.h"
#include "utils/custom_bloc_observer.h"

namespace ixa::ui {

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

void App::start() { start(std::string(kRouteDevicesBrowser), homeRouteArgs(context_.flavor)); }

void App::start(const std::string& route, RouteArgs args) {
  navigator_->push(route, std::move(args));
}

void App::backRequested() {
  if (Overlay* overlay = Overlay::topmost(centralWidget())) {
    overlay->backRequested();
    return;
  }
  navigator_->maybePop();
}

void App::showNotice(const QString& text) {
  // A label rather than a status message: menus' status tips would replace a message.
  auto* notice = statusBar()->findChild<QLabel*>("notice");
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
