/*
 * Builds a menu that slides in over a page, on a dimmed background. open creates the drawer as a
 * child of the page, and build fills its panel with a header, the route entries, the demo entries,
 * a mail button and the version line. Choosing an entry closes the drawer first and then navigates
 * or runs the demo. Closing hides at once but deletes later, so handlers can finish while their
 * button still exists.
 */
#include "ui/widgets/drawer.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation/drawer_menu_generator.h"
#include "navigation/route_generator.h"
#include "platform/usb/demo_launcher.h"
#include "ui/app/app_context.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page.h"
#include "ui/screens/nfc_test/nfc_demo_entries.h"
#include "ui/theme/theme.h"
#include "ui/widgets/demo_programmer_entry.h"
#include "ui/widgets/icon_widgets.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {
constexpr int kSlideMs = 200;
}

// The returned drawer deletes itself after close(), so a caller must not keep the plain pointer
// beyond that.
Drawer* Drawer::open(Page& page) {
  auto* drawer = new Drawer(page);
  drawer->show();
  drawer->raise();
  drawer->setFocus(Qt::OtherFocusReason);
  auto* slide = new QPropertyAnimation(drawer->panel_, "pos", drawer);
  slide->setDuration(kSlideMs);
  // The panel starts just outside the left edge: one 320 wide moves from x = -320 to 0. The
  // animation deletes itself when it stops.
  slide->setStartValue(QPoint(-drawer->panel_->width(), 0));
  slide->setEndValue(QPoint(0, 0));
  slide->setEasingCurve(QEasingCurve::OutCubic);
  slide->start(QAbstractAnimation::DeleteWhenStopped);
  return drawer;
}

Drawer::Drawer(Page& page) : Overlay(&page) {
  setObjectName("drawer");
  setAccessibleName(tr("Menu"));  // as the title bar's button that opens it
  build(page);
}

void Drawer::build(Page& page) {
  logInfo("DrawerMenuGenerator.BUILD", DrawerMenuGenerator::kTag);
  // Custom values passed in the route's arguments win over the application's own flavor.
  // launchEmail needs the flavor and launcher later, so both are kept in members.
  const CustomDefaults flavor = routeCustomValues(page.args()).value_or(page.context().flavor);
  flavor_ = flavor;
  launcher_ = page.context().launcher;
  const QColor primary = argb(flavor.colorPrimary);
  const QColor onPrimary = argb(flavor.colorText);

  panel_ = new QFrame(this);
  panel_->setObjectName("drawerPanel");
  panel_->setAutoFillBackground(true);
  // Four fifths of the overlay's width, held between 240 and 320: a width of 360 gives 288, 280
  // gives 240 and 1000 gives 320.
  panel_->setFixedWidth(std::min(320, std::max(240, width() * 4 / 5)));
  panel_->setFixedHeight(height());
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(0, 0, 0, 12);
  column->setSpacing(0);

  // Header: the logo on the primary colour, as wide as the drawer.
  auto* header = new QLabel(panel_);
  header->setObjectName("drawerHeader");
  header->setAutoFillBackground(true);
  header->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(primary)));
  header->setAlignment(Qt::AlignCenter);
  const QPixmap logo(QString::fromStdString(assetPath(flavor.assetLogo).string()));
  // A logo that cannot be loaded leaves a null pixmap, and the flavor's title takes its place.
  if (logo.isNull()) {
    header->setText(QString::fromStdString(flavor.title));
    header->setFont(scaledFont(1.6, true));
  } else {
    header->setPixmap(logo.scaledToWidth(panel_->width(), Qt::SmoothTransformation));
  }
  header->setMinimumHeight(120);
  column->addWidget(header);

  // Entries.
  auto* list = new QWidget(panel_);
  auto* entries = new QVBoxLayout(list);
  entries->setContentsMargins(8, 8, 8, 8);
  for (const DrawerEntry& entry : DrawerMenuGenerator::entries(flavor)) {
    auto* button = new QPushButton(QString::fromStdString(entry.title), list);
    button->setObjectName("drawerEntry");
    button->setProperty("route", QString::fromStdString(entry.route));
    button->setIconSize(QSize(24, 24));
    button->setFont(scaledFont(1.15, true));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; padding: 10px; border: none; border-radius: 6px; }"
        "QPushButton:hover, QPushButton:focus { background: rgba(0,0,0,20); }"));
    // The icon sits on a disc of the primary colour.
    QPixmap disc(48, 48);
    // At ratio 2 the 48 pixels count as 24 logical units, so the painting below uses 0 to 24 and
    // stays sharp on dense screens.
    disc.setDevicePixelRatio(2.0);
    disc.fill(Qt::transparent);
    {
      // The inner scope ends the painter before the pixmap is copied into the icon.
      QPainter painter(&disc);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setBrush(primary);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QRectF(0, 0, 24, 24));
      // An offset of 4 centres the 16-unit icon on the 24-unit disc: (24 - 16) / 2.
      iconOf(entry.icon, 16, onPrimary).paint(&painter, QRect(4, 4, 16, 16));
    }
    button->setIcon(QIcon(disc));
    // The entry and flavor are captured by value because both are locals of build, gone by the
    // time of the click.
    connect(button, &QPushButton::clicked, this, [this, &page, entry, flavor] {
      logInfo(entry.logLine, DrawerMenuGenerator::kTag);
      // This only hides the drawer and schedules its deletion, so the captured values can still be
      // used below.
      close();
      const RouteArgs args{{kArgTitle, entry.routeTitle}, {kArgCustomValues, flavor}};
      Navigator* navigator = &page.navigator();
      if (entry.route == kRouteDevicesBrowser) {
        // Home goes back to the catalogue (once the page lets go), never stacking another.
        if (Page* top = navigator->top()) {
          // The callback holds its own copies and uses nothing of the drawer, which may be deleted
          // before the page agrees to leave.
          top->leave([navigator, entry, args] { navigator->popTo(entry.route, args); });
        }
      } else {
        navigator->push(entry.route, args);
      }
    });
    entries->addWidget(button);
  }
  if (demo::isDemo()) {
    entries->addWidget(new DemoProgrammerEntry(DemoProgrammerSwitch::demoHost(), list));
  }
  for (const NfcDemoEntry& demo : nfcDemoEntries(page)) {
    auto* button = new QPushButton(demo.label, list);
    button->setObjectName("drawerDemoEntry");
    button->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; padding: 10px; border: 1px dashed gray; border-radius: "
        "6px; }"));
    // Copies the action out of the loop's entry, and closes the drawer before running it so the
    // menu does not cover what it opens.
    connect(button, &QPushButton::clicked, this, [this, run = demo.run] {
      close();
      run();
    });
    entries->addWidget(button);
  }
  entries->addStretch();
  auto* scroll = new QScrollArea(panel_);
  scroll->setWidget(list);
  // Lets the list take the width of the scroll area; when the entries are taller than the space
  // left, they scroll while header and footer stay put.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  column->addWidget(scroll, 1);

  // Mail button, divider, version line.
  auto* mail = makeIconButton(
      AppIcon::Mail, 30, primary,
      tr("Write to support (%1)").arg(QString::fromStdString(flavor.supportEmail)), panel_);
  mail->setObjectName("mailButton");
  connect(mail, &QToolButton::clicked, this, &Drawer::launchEmail);
  column->addWidget(mail, 0, Qt::AlignHCenter);
  auto* divider = new QFrame(panel_);
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(primary.darker(140))));
  column->addSpacing(6);
  auto* dividerRow = new QHBoxLayout;
  dividerRow->setContentsMargins(10, 0, 10, 0);
  dividerRow->addWidget(divider);
  column->addLayout(dividerRow);
  // The version callback may be unset; the version line is then made from an empty string.
  const std::string release = page.context().version ? page.context().version() : std::string();
  auto* version =
      new QLabel(QString::fromStdString(DrawerMenuGenerator::versionLine(release)), panel_);
  version->setObjectName("versionLine");
  version->setAlignment(Qt::AlignCenter);
  column->addWidget(version);
}

// A missing launcher counts as a failure, just like one that returns false, and both end in the
// same log line.
void Drawer::launchEmail() {
  const std::string address = DrawerMenuGenerator::mailAddress(flavor_);
  bool opened = false;
  if (launcher_) opened = launcher_(address);
  if (!opened) logError(DrawerMenuGenerator::mailFailureText(address), DrawerMenuGenerator::kTag);
}

// The flag makes a second close harmless. deleteLater is needed because the call often comes from
// a click handler of one of the drawer's own buttons, which a direct delete would destroy while it
// runs.
void Drawer::close() {
  if (closing_) return;
  closing_ = true;
  hide();
  deleteLater();
}

// A press outside the panel closes the menu. The event is accepted in either case, so it does not
// travel on to the page beneath.
void Drawer::mousePressEvent(QMouseEvent* event) {
  if (!panel_->geometry().contains(event->position().toPoint())) close();
  event->accept();
}

// Dims the page with black at alpha 0x8A, which is 138 of 255 or about 54 percent. The panel is a
// child widget and is painted on top.
void Drawer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

}  // namespace ixa::ui
