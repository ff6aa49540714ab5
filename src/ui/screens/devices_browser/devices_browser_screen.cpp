/*
 * Loads the device catalogue and shows it as tabs of cards, with a loading page in front until it
 * arrives. The constructor builds both pages, then creates the bloc, listens to it and requests
 * the load; its states come back through draw(), which either rebuilds the tabs or shows the
 * loading page, with the reason if the load failed. The hotplug follower and retranslate() also go
 * through draw(), replaying the bloc's current state, so attach marks and texts are renewed by
 * building the tabs afresh. Choosing a card leads to openDevice(), which replaces the page.
 */
#include "ui/screens/devices_browser/devices_browser_screen.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "devices_browser/catalogue_pages.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "platform/qt_poster.h"
#include "ui/app/app_context.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/devices_browser/catalogue_list.h"
#include "ui/theme/theme.h"
#include "ui/widgets/title_bar.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {
constexpr const char* kTag = "devices_browser";
}

// The route's custom values win; without them the context's flavor applies. flavor_ has to be set
// before the body runs, because the tab colours and the asset to load are taken from it.
DevicesBrowserScreen::DevicesBrowserScreen(const RouteArgs& args, Navigator& navigator)
    : Page(args, navigator), flavor_(routeCustomValues(args).value_or(context().flavor)) {
  setObjectName("devicesBrowserScreen");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeTitleBar(QString::fromStdString(routeTitle(args)), true));

  body_ = new QStackedWidget(this);
  loadingPage_ = new QWidget(body_);
  auto* loadingColumn = new QVBoxLayout(loadingPage_);
  loadingColumn->addStretch();
  auto* loading = new QLabel(QString::fromStdString(t().loading()), loadingPage_);
  loading->setObjectName("loadingText");
  loading->setAlignment(Qt::AlignCenter);
  loading->setFont(scaledFont(1.3));
  loadingColumn->addWidget(loading);
  loadingReason_ = new QLabel(loadingPage_);
  loadingReason_->setObjectName("loadingReason");
  loadingReason_->setAlignment(Qt::AlignCenter);
  loadingReason_->setWordWrap(true);
  loadingReason_->setStyleSheet(QStringLiteral("color: #B00020;"));
  loadingReason_->hide();
  loadingColumn->addWidget(loadingReason_);
  loadingColumn->addStretch();
  body_->addWidget(loadingPage_);

  tabs_ = new QTabWidget(body_);
  tabs_->setObjectName("catalogueTabs");
  tabs_->setAccessibleName(QString::fromStdString(routeTitle(args)));
  tabs_->setDocumentMode(true);
  tabs_->tabBar()->setExpanding(false);
  tabs_->tabBar()->setDrawBase(false);
  tabs_->setStyleSheet(
      QStringLiteral("QTabBar { background: %1; } QTabWidget::tab-bar { left: 0; }"
                     "QTabBar::tab { background: %1; color: %2; padding: 10px 22px; border: none; "
                     "font-weight: bold; }"
                     "QTabBar::tab:selected { border-bottom: 3px solid %2; }"
                     "QTabWidget::pane { border: none; }")
          .arg(cssColor(argb(flavor_.colorPrimary)), cssColor(argb(flavor_.colorText))));
  body_->addWidget(tabs_);
  layout->addWidget(body_, 1);

  bloc_ = std::make_unique<DevicesBrowserBloc>(qtPoster(this), context().catalogueLoader);
  // Listening comes before the load request, so that no state the request causes can slip past
  // draw().
  bloc_->listen([this](const DevicesBrowserState& state) { draw(state); });
  bloc_->add(LoadDevices{flavor_.assetDevicesList});
  // Created last: the callback reads bloc_ and draws into the widgets, which must exist by then.
  hotplug_.emplace(*this, kTag, [this] { draw(bloc_->state()); });
}

DevicesBrowserScreen::~DevicesBrowserScreen() {
  if (hotplug_ && hotplug_->following())
    logSuccess("Attached-Detached subscription disposed", kTag);
  // The follower goes before the bloc is closed, because its callback reads bloc_->state().
  hotplug_.reset();
  bloc_->close();
}

bool DevicesBrowserScreen::settled() const {
  return bloc_->state().is<DevicesBrowserStateLoaded>() ||
         bloc_->state().is<DevicesBrowserStateLoadFailed>();
}

QString DevicesBrowserScreen::failure() const {
  const auto* failed = bloc_->state().as<DevicesBrowserStateLoadFailed>();
  return failed != nullptr ? QString::fromStdString(failed->reason) : QString();
}

void DevicesBrowserScreen::retranslate() {
  if (auto* loading = loadingPage_->findChild<QLabel*>("loadingText"))
    loading->setText(QString::fromStdString(t().loading()));
  // The title bar's label must already hold the new title here, since the accessible name is taken
  // from it.
  tabs_->setAccessibleName(titleBar()->titleLabel()->text());
  draw(bloc_->state());
}

void DevicesBrowserScreen::draw(const DevicesBrowserState& state) {
  logInfo("_DevicesBrowserScreen.BUILD -> DevicesBrowserBloc <LISTENER>: " + state.toString(),
          kTag);
  if (const auto* loaded = state.as<DevicesBrowserStateLoaded>()) {
    rebuildTabs(loaded->catalogue);
    body_->setCurrentWidget(tabs_);
  } else {
    const auto* failed = state.as<DevicesBrowserStateLoadFailed>();
    // While the load is still running there is no reason to show, so an earlier text is cleared
    // and the label hidden.
    loadingReason_->setText(failed ? QString::fromStdString(failed->reason) : QString());
    loadingReason_->setVisible(failed != nullptr);
    body_->setCurrentWidget(loadingPage_);
  }
  // Sent on each draw, also while loading and on a hotplug redraw, so a receiver has to ask
  // settled() for the actual answer.
  Q_EMIT settledChanged();
}

void DevicesBrowserScreen::rebuildTabs(const OrvDeviceCategoryList& catalogue) {
  const int current = tabs_->currentIndex();
  const bool hadFocus = tabs_->isAncestorOf(focusWidget());
  // removeTab() does not delete the page, so each list is released by hand; deleteLater() lets a
  // list that is still handling an event finish first. Index 0 is taken each time because the
  // remaining tabs move down.
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    page->deleteLater();
  }
  for (const CataloguePage& page : buildCataloguePages(catalogue)) {
    auto* list = new CatalogueList(page.rows, argb(flavor_.colorText), tabs_);
    list->setAccessibleName(QString::fromStdString(page.title));
    connect(list, &CatalogueList::deviceChosen, this, &DevicesBrowserScreen::openDevice);
    tabs_->addTab(list, QString::fromStdString(page.title));
  }
  // Keeps the user's tab across a redraw. On the first fill current is -1 and the first tab stays
  // selected; if tab 3 was open and only 3 tabs remain (0 to 2), the index no longer fits and the
  // first tab is shown as well.
  if (current >= 0 && current < tabs_->count()) tabs_->setCurrentIndex(current);
  if (hadFocus || tabs_->count() > 0) {
    if (QWidget* list = tabs_->currentWidget()) list->setFocus(Qt::OtherFocusReason);
  }
}

void DevicesBrowserScreen::openDevice(const OrvDevice& device) {
  logInfo("_genTabViewItem -> Touched a device -> go to <" + std::string(kRouteDeviceManager) +
              "> with " + device.name,
          kTag);
  // Hands on this page's flavor rather than the context's, so custom values that came with the
  // route also reach the device manager.
  navigator().pushReplacement(std::string(kRouteDeviceManager),
                              {{kArgDevice, device}, {kArgCustomValues, flavor_}});
}

}  // namespace ixa::ui
