/*
 * Builds a scrolling gallery of the wait dialogs and one general alert. The constructor opens each
 * dialog through its usual function and passes it to takeCard(), which moves the visible card into
 * the column and deletes the rest. The cards are made once, when the page is built, so texts and
 * pictures keep the language and flavor of that moment.
 */
#include "ui/screens/collaudo/collaudo_test_graphics_screen.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/wait_alert.h"
#include "ui/theme/theme.h"
#include "ui/widgets/title_bar.h"
#include "utils/global_var.h"

namespace ixa::ui {

namespace {

// The dialogs are window overlays; the gallery takes each one's card and draws it in its column,
// then drops the (empty) overlay, whose buttons thereby do nothing.
void takeCard(OverlayDialog* dialog, QVBoxLayout* column) {
  // The card has to leave the dialog before the delete below, because a QObject deletes its
  // children with it. Adding it to the column then gives it the column's host widget as its new
  // owner.
  QFrame* card = dialog->card();
  card->setParent(nullptr);
  column->addWidget(card, 0, Qt::AlignHCenter);
  delete dialog;
}

}  // namespace

CollaudoTestGraphicsScreen::CollaudoTestGraphicsScreen(const RouteArgs& args, Navigator& navigator)
    : Page(args, navigator) {
  setObjectName("collaudoTestGraphicsScreen");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeTitleBar(QString::fromStdString(routeTitle(args)), true));

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* host = new QWidget(scroll);
  auto* column = new QVBoxLayout(host);
  column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  column->setSpacing(12);
  scroll->setWidget(host);
  layout->addWidget(scroll, 1);

  // A route without custom values falls back to the flavor's defaults, so there are always
  // pictures to show.
  const CustomDefaults flavor = routeCustomValues(args).value_or(FlavorDefaults());
  const QString title = QString::fromStdString(t().stayclosetodevice());
  // Just the two approach pictures depend on the flavor; the hand-over pictures are fixed. The
  // messages are plain literals, while the title they share is translated.
  const struct {
    const char* message;
    QColor background;
    QColor foreground;
    std::string picture;
  } waits[] = {
      {"STAY CLOSER", colors::kOrange, Qt::black, flavor.assetDspApproach},
      {"DON'T MOVE", colors::kToastGreen, Qt::white, "assets/images/icona_dsp_hand_over.png"},
      {"STAY CLOSER", colors::kOrange, Qt::black, flavor.assetKmxApproach},
      {"DON'T MOVE", colors::kToastGreen, Qt::white, "assets/images/icona_kmx_hand_over.png"},
  };
  for (const auto& wait : waits) {
    takeCard(WaitAlert::open(this,
                             {title, QString::fromLatin1(wait.message), false, wait.background,
                              wait.foreground, QString::fromStdString(wait.picture)},
                             {}),
             column);
  }
  takeCard(showGeneralAlert(this, QString::fromStdString(t().opresult()), QStringLiteral("OK")),
           column);
}

}  // namespace ixa::ui
