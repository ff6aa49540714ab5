/*
 * Lays out a row of back button, optional drawer button and title, and turns clicks on the buttons
 * into signals, leaving navigation to whoever connects to them. The constructor fixes the colours
 * and the order of the row; later calls only show the back button, align the title or append
 * widgets.
 */
#include "ui/widgets/title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "platform/icons/icon_font.h"
#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"

namespace ixa::ui {

TitleBar::TitleBar(const QString& title, const QColor& background, const QColor& foreground,
                   bool withDrawer, QWidget* parent)
    : QFrame(parent), foreground_(foreground) {
  setObjectName("titleBar");
  // The background comes from the palette, which a child widget paints only with auto-fill on.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, foreground);
  setPalette(palette);
  setMinimumHeight(56);

  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(8, 4, 12, 4);
  row_->setSpacing(6);
  back_ = makeIconButton(AppIcon::Back, IconFont::kCommonPixelSize, foreground,
                         tr("Back (Esc, Alt+Left)"), this);
  back_->setObjectName("backButton");
  // While hidden, the button takes no room in the row; setBackVisible() brings it in.
  back_->hide();
  connect(back_, &QToolButton::clicked, this, &TitleBar::backClicked);
  row_->addWidget(back_);
  if (withDrawer) {
    drawer_ =
        makeIconButton(AppIcon::Menu, IconFont::kCommonPixelSize, foreground, tr("Menu"), this);
    drawer_->setObjectName("drawerButton");
    connect(drawer_, &QToolButton::clicked, this, &TitleBar::drawerClicked);
    row_->addWidget(drawer_);
  }
  title_ = new QLabel(title, this);
  title_->setObjectName("pageTitle");
  title_->setFont(scaledFont(1.45, true));
  title_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(foreground)));
  // The stretch gives the title all spare width, which pushes later addTrailing() widgets to the
  // right edge.
  row_->addWidget(title_, 1);
}

void TitleBar::setBackVisible(bool visible) { back_->setVisible(visible); }

// Centres within the label's own area, so buttons on one side shift the text off the bar's middle.
void TitleBar::setCentredTitle(bool centred) {
  title_->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void TitleBar::addTrailing(QWidget* widget) { row_->addWidget(widget); }

}  // namespace ixa::ui
