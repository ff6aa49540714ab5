/*
 * Puts the production bench in a scroll area under a title bar that carries links to two other
 * factory screens. The bench and the screen's NFC bloc share one tag access, either the caller's
 * or one made here. The bloc's session starts with the screen, and its states are only recorded
 * for lastState().
 */
#include "ui/screens/collaudo/collaudo_dsp_screen.h"

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation/route_generator.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/theme.h"
#include "ui/widgets/collaudo_widgets/collaudo_nfc.h"
#include "ui/widgets/collaudo_widgets/quarn_widget.h"
#include "ui/widgets/title_bar.h"
#include "utils/global_var.h"

namespace ixa::ui {

CollaudoDspScreen::CollaudoDspScreen(const RouteArgs& args, Navigator& navigator,
                                     std::shared_ptr<NfcTagAccess> tagAccess)
    : Page(args, navigator),
      tagAccess_(tagAccess ? std::move(tagAccess) : makeCollaudoTagAccess(this)) {
  setObjectName("collaudoDspScreen");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  TitleBar* bar = makeTitleBar(QString::fromStdString(routeTitle(args)), true);
  layout->addWidget(bar);

  // The other factory screens, one click away.
  const auto addLink = [&](const QString& text, const QString& tip, std::string_view route,
                           const char* title, const char* name, const QKeySequence& keys) {
    auto* link = new QToolButton(bar);
    link->setObjectName(name);
    link->setText(text);
    link->setToolTip(tip);
    // The shortcut has to follow setText(), which resets a button's shortcut.
    link->setShortcut(keys);
    link->setAutoRaise(true);
    link->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(cssColor(bar->foreground())));
    // Route and title are captured as a view and a pointer, without their characters, so addLink()
    // needs strings that outlive the link, such as literals. The explicit this-> is needed because
    // the constructor's parameters hide args() and navigator().
    connect(link, &QToolButton::clicked, this, [this, route, title] {
      // Passing the flavour on lets the opened page's makeTitleBar() use the same colours; a route
      // without custom values falls back to FlavorDefaults().
      const CustomDefaults flavor = routeCustomValues(this->args()).value_or(FlavorDefaults());
      this->navigator().push(std::string(route),
                             {{kArgTitle, std::string(title)}, {kArgCustomValues, flavor}});
    });
    bar->addTrailing(link);
  };
  addLink(QStringLiteral("EXTRA VALUES"), tr("Special values, one command each (Ctrl+E)"),
          kRouteDspCollaudoExtraValues, "EXTRA VALUES", "extraValuesLink",
          QKeySequence(Qt::CTRL | Qt::Key_E));
  addLink(QStringLiteral("GRAPHICS"), tr("Gallery of the NFC dialogs (Ctrl+G)"),
          kRouteCollaudoGraphics, "GRAPHICS", "graphicsLink", QKeySequence(Qt::CTRL | Qt::Key_G));

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  bench_ = new QuarnWidget(ParametriQuarn(), tagAccess_, scroll);
  bench_->setContentsMargins(0, 8, 16, 8);
  scroll->setWidget(bench_);
  layout->addWidget(scroll, 1);

  bloc_ = makeCollaudoNfcBloc(this, tagAccess_);
  // Listening starts before the first event is added, so the states that follow from it reach
  // state_.
  bloc_->listen([this](const NfcState& state) { state_ = state; });
  bloc_->add(NfcEvent_StartSession{});
}

// The bloc is closed while the members still exist: state_ is declared after bloc_ and so
// destroyed before it, yet the listener writes to it.
CollaudoDspScreen::~CollaudoDspScreen() { bloc_->close(); }

}  // namespace ixa::ui
