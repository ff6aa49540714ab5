/*
 * Shows catalogue rows as a list of painted cards and reports the chosen device through
 * deviceChosen. Each list item stores the index of its row, and the delegate, the click handler
 * and the key handler all use that index to reach the row's data. The order and number of rows
 * must therefore not change after the constructor has filled the list.
 */
#include "ui/screens/devices_browser/catalogue_list.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include "platform/icons/icon_font.h"
#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {

// Item data slot for the index into rows_; values above Qt::UserRole do not collide with Qt's own
// roles.
constexpr int kRowRole = Qt::UserRole + 1;

// Paints a device as a rounded card: leading icon, name, trailing attach mark.
class CardDelegate final : public QStyledItemDelegate {
 public:
  // setItemDelegate does not take ownership, so the list is made the delegate's parent to delete
  // it. The const_cast is needed because a QObject parent is not const.
  CardDelegate(const CatalogueList& list, QColor cardColor)
      : QStyledItemDelegate(const_cast<CatalogueList*>(&list)), list_(list), card_(cardColor) {}

  // The row grows with the font but never below 64 pixels: a line height of 20 gives 56 and so 64,
  // one of 30 gives 66.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    const int line = QFontMetrics(scaledFont(1.2, true)).height();
    return {option.rect.width(), std::max(64, line + 36)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const CatalogueRow& row = list_.row(index.data(kRowRole).toInt());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The list has no spacing, so the gaps come from here: 4 pixels above and below put 8 between
    // neighbouring cards.
    const QRectF card = QRectF(option.rect).adjusted(8, 4, -8, -4);
    QPainterPath path;
    path.addRoundedRect(card, 10, 10);
    const bool focused =
        (option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_Selected);
    // The && binds before the ?:, so only a focused card that is nearly white gets the blue tint.
    // Other colours are kept, and focus shows in the border.
    painter->fillPath(path, card_.lightness() > 250 && focused ? QColor(0xE3, 0xF2, 0xFD) : card_);
    painter->setPen(
        QPen(focused ? option.palette.color(QPalette::Highlight) : QColor(0xDD, 0xDD, 0xDD),
             focused ? 2.0 : 1.0));
    painter->drawPath(path);

    const IconFont& icons = IconFont::instance();
    const int iconSize = 28;
    const QRectF leading(card.left() + 14, card.center().y() - iconSize / 2.0, iconSize + 8,
                         iconSize);
    painter->setPen(QColor(0x42, 0x42, 0x42));
    painter->setFont(icons.available() ? icons.font(iconSize) : scaledFont(0.8, true));
    painter->drawText(leading, Qt::AlignCenter, icons.glyph(row.leading));

    // The leading box starts 14 pixels in and is 36 wide, ending at 50; the text starts at 36 + 28
    // = 64. The 64 on the right keeps it clear of the trailing mark, which starts 50 from the
    // edge.
    QRectF text = card.adjusted(leading.width() + 28, 0, -64, 0);
    painter->setPen(Qt::black);
    painter->setFont(scaledFont(1.2, true));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      QString::fromStdString(row.device.name));

    if (row.trailing) {
      const QRectF trailing(card.right() - 50, card.center().y() - iconSize / 2.0, 36, iconSize);
      painter->setPen(row.attached ? colors::kCatalogueAttached : colors::kCatalogueDetached);
      painter->setFont(icons.available() ? icons.font(iconSize) : scaledFont(0.8, true));
      painter->drawText(trailing, Qt::AlignCenter, icons.glyph(*row.trailing));
    }
    painter->restore();
  }

 private:
  const CatalogueList& list_;
  QColor card_;
};

}  // namespace

CatalogueList::CatalogueList(const std::vector<CatalogueRow>& rows, const QColor& cardColor,
                             QWidget* parent)
    : QListWidget(parent), rows_(rows) {
  setObjectName("catalogueList");
  setItemDelegate(new CardDelegate(*this, cardColor));
  setFrameShape(QFrame::NoFrame);
  setSpacing(0);
  // Lets the view measure one item for all, which holds because sizeHint does not look at the
  // index.
  setUniformItemSizes(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionMode(QAbstractItemView::SingleSelection);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(rows_[i].device.name), this);
    item->setData(kRowRole, static_cast<int>(i));
    QString tip = QString::fromStdString(rows_[i].device.name);
    if (rows_[i].trailing)
      tip += rows_[i].attached ? tr(": programmer attached") : tr(": programmer not attached");
    item->setToolTip(tip);
  }
  // Gives the Enter key a device to act on from the start; an empty list has no current item,
  // which keyPressEvent checks for.
  if (count() > 0) setCurrentRow(0);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Q_EMIT deviceChosen(rows_.at(static_cast<std::size_t>(item->data(kRowRole).toInt())).device);
  });
}

// Return and Enter choose the current device and stop here. Other keys, such as the arrows, go on
// to QListWidget.
void CatalogueList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      currentItem() != nullptr) {
    Q_EMIT deviceChosen(
        rows_.at(static_cast<std::size_t>(currentItem()->data(kRowRole).toInt())).device);
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace ixa::ui
