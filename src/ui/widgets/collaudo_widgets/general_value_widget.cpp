/*
 * Shows one card as a header beside its value, with an entry field or a message and the buttons
 * the card allows. The card keeps the value and judges entries; the widget passes text on through
 * submit() and rereads the card in refresh(). entry_ and refusal_ are made only for a modifiable
 * card and message_ only for the others, hence the null checks. A button press goes through
 * submit() first and emits sendRequested() unless the entry is refused.
 */
#include "ui/widgets/collaudo_widgets/general_value_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "collaudo/collaudo_texts.h"
#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QColor kHeaderBox{0x81, 0xD4, 0xFA};  // light blue

// Spaces become underscores, so a header "Serial Number" gives "card_Serial_Number".
QString objectNameOf(const std::string& header) {
  QString name = QString::fromStdString(header);
  name.replace(' ', '_');
  return QStringLiteral("card_") + name;
}

}  // namespace

GeneralValueWidget::GeneralValueWidget(GeneralValueCard& card, QWidget* parent)
    : QFrame(parent), card_(card) {
  namespace tx = collaudo_texts;
  setObjectName(objectNameOf(card.header()));
  setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(this);
  auto* header = new QLabel(QString::fromStdString(card.header()), this);
  header->setObjectName("cardHeader");
  header->setFixedWidth(140);
  header->setMinimumHeight(64);
  header->setAlignment(Qt::AlignCenter);
  header->setWordWrap(true);
  header->setFont(scaledFont(1.1, true));
  header->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px;")
                            .arg(cssColor(kHeaderBox)));
  row->addWidget(header, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  auto* max = new QLabel(QString::fromStdString(card.maxCaption()), this);
  max->setFont(scaledFont(0.85));
  max->setStyleSheet(QStringLiteral("color: gray;"));
  column->addWidget(max);
  value_ = new QLabel(this);
  value_->setObjectName("cardValue");
  value_->setFont(scaledFont(1.2, true));
  value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(value_);

  auto* actions = new QHBoxLayout;
  if (card.modifiable()) {
    actions->addWidget(new QLabel(qs(tx::kNewValue), this));
    entry_ = new QLineEdit(this);
    entry_->setObjectName("cardEntry");
    entry_->setAccessibleName(QStringLiteral("%1: %2").arg(header->text(), qs(tx::kNewValue)));
    if (card.type() == valueType::typeSTRING) {
      entry_->setToolTip(tr("Text, up to %1 characters (Enter to take it)").arg(card.maxval()));
      // The card keeps texts in capitals: show them so while typing.
      connect(entry_, &QLineEdit::textEdited, entry_, [this](const QString& text) {
        // setText() puts the cursor at the end, so without restoring it typing in the middle of a
        // text would jump. It does not emit textEdited, so this handler does not call itself.
        const int cursor = entry_->cursorPosition();
        entry_->setText(text.toUpper());
        entry_->setCursorPosition(cursor);
      });
    } else {
      // The validator only keeps out characters other than digits; the upper limit is not checked
      // while typing but left to the card's refusal() in submit().
      entry_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), entry_));
      entry_->setToolTip(tr("A number from 0 to %1 (Enter to take it)").arg(card.maxval()));
    }
    connect(entry_, &QLineEdit::returnPressed, this, &GeneralValueWidget::submit);
    // Enter emits both signals, so submit() runs twice. After an accepted entry the second run
    // finds the field empty and does nothing; after a refused one it shows the same reason again.
    connect(entry_, &QLineEdit::editingFinished, this, &GeneralValueWidget::submit);
    actions->addWidget(entry_, 1);
  } else {
    message_ = new QLabel(this);
    message_->setObjectName("cardMessage");
    message_->setWordWrap(true);
    actions->addWidget(message_, 1);
  }
  const auto addButton = [&](std::string_view text, const char* name) {
    auto* button = new QPushButton(qs(text), this);
    button->setObjectName(name);
    // The button's lambda captures only `this`, because addButton's parameters are gone by the
    // time of a click.
    connect(button, &QPushButton::clicked, this, [this] {
      // A typed value counts even without Enter; a refused one sends nothing.
      if (submit()) Q_EMIT sendRequested();
    });
    actions->addWidget(button);
  };
  if (card.modifiable()) addButton(tx::kSendToDevice, "sendToDevice");
  if (card.readable()) addButton(tx::kGetFromDevice, "getFromDevice");
  column->addLayout(actions);
  if (entry_) {
    refusal_ = new QLabel(this);
    refusal_->setObjectName("cardRefusal");
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(colors::kRed)));
    refusal_->hide();
    column->addWidget(refusal_);
  }
  row->addLayout(column, 1);
  refresh();
}

// Nothing here watches the card, so whoever changes it elsewhere must call this for the display to
// follow.
void GeneralValueWidget::refresh() {
  value_->setText(QString::fromStdString(card_.valueText()));
  if (message_) message_->setText(QString::fromStdString(card_.message()));
}

// Returns true when nothing stands in the way of sending: no entry field, an empty one, or an
// entry the card took. Only a refusal returns false.
bool GeneralValueWidget::submit() {
  if (!entry_ || entry_->text().isEmpty()) return true;
  const std::string entry = entry_->text().toStdString();
  // A refused entry stays in the field with the reason under it, for the operator to mend.
  if (const auto why = card_.refusal(entry)) {
    refusal_->setText(QString::fromStdString("Value " + *why));
    refusal_->show();
    return false;
  }
  card_.submit(entry);
  // Emptying the field marks the entry as taken, so a later submit() does not pass it to the card
  // again.
  entry_->clear();
  refusal_->hide();
  refresh();
  return true;
}

}  // namespace ixa::ui
