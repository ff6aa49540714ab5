/*
 * Implements a loop between cards and an editor object. Each add method for a control builds it,
 * sends the user's changes to a callback and queues a step in syncers_ that reads the state back.
 * sync() runs those steps in the order they were added, so a change made in one card can alter the
 * text, range or visibility of another. Redrawing must not look like user input, so the steps
 * block the control's signals while they set its value. The back arrow, the system's back request
 * and the confirm button meet in close(), which delivers the result and then pops the page.
 */
#include "ui/screens/device_editor/detail_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "i18n/strings.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"
#include "ui/widgets/title_bar.h"

namespace ixa::ui {

namespace {

// Qt's absolute-set behaviour for the left button: a click on the track lands on its value
// instead of paging towards it.
class AbsoluteClickStyle final : public QProxyStyle {
 public:
  // Answers just the one hint itself; the others go to the proxied base style, so the slider keeps
  // the platform's look.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// One style object serves all the sliders. QWidget::setStyle() does not take ownership, so the
// application owns it, and the QPointer turns null when the application deletes it, which makes
// the next call create a new one.
QStyle* absoluteClickStyle() {
  static QPointer<AbsoluteClickStyle> style;
  if (!style) {
    style = new AbsoluteClickStyle;
    style->setParent(qApp);
  }
  return style;
}

}  // namespace

SettingSlider::SettingSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setStyle(absoluteClickStyle());
  setFocusPolicy(Qt::StrongFocus);
  setSingleStep(1);
  setPageStep(1);
  setTickPosition(QSlider::TicksBelow);
  setMinimumWidth(220);
  // Ticks are turned into the editor's numbers before they leave the slider, so listeners of
  // moved() never handle tick positions.
  connect(this, &QSlider::valueChanged, this,
          [this](int tick) { Q_EMIT moved(setting_.valueAtTick(tick)); });
}

// Loads the editor's state without emitting moved(), as the blocker holds back valueChanged;
// otherwise each redraw would be sent to the editor as a new change. The range is set before the
// value because QSlider clamps a value to its current range. A tickCount() of 20 gives positions 0
// to 20, which is 21 stops.
void SettingSlider::setSetting(const SliderSetting& setting) {
  const QSignalBlocker block(this);
  setting_ = setting;
  setRange(0, static_cast<int>(setting.tickCount()));
  setValue(static_cast<int>(setting.tickOf(setting.value)));
  // The page step is kept in the editor's numbers and converted again for each setting, since the
  // setting decides how many ticks it covers.
  setPageStep(static_cast<int>(setting.ticksFor(pageValue_)));
  setEnabled(setting.enabled);
  // With divisions there is a mark at each tick; an interval of 0 lets Qt choose the spacing from
  // the single and page steps.
  setTickInterval(setting.divisions ? 1 : 0);
}

DetailPage::DetailPage(const QString& title, const RouteArgs& args, Navigator& navigator)
    : Page(args, navigator) {
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  TitleBar* bar = makeTitleBar(title, false);
  // The back arrow cancels; the page's own close handles it instead of a plain pop.
  disconnect(bar, &TitleBar::backClicked, this, nullptr);
  connect(bar, &TitleBar::backClicked, this, [this] { close(CloseReason::BackArrow); });
  layout->addWidget(bar);

  scroller_ = new QScrollArea(this);
  scroller_->setObjectName("detailScroller");
  scroller_->setWidgetResizable(true);
  scroller_->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroller_);
  column_ = new QVBoxLayout(content);
  column_->setContentsMargins(16, 12, 16, 12);
  column_->setSpacing(8);
  scroller_->setWidget(content);
  layout->addWidget(scroller_, 1);
}

// Returning true reports the request as handled, because close() has already popped the page.
bool DetailPage::interceptBack() {
  close(CloseReason::SystemBack);
  return true;
}

// The flag is set before deliver(), so a second request arriving while the result is handed over
// returns at once and cannot deliver or pop twice. The pop comes last because deliver() still
// needs the page and its editor.
void DetailPage::close(CloseReason reason) {
  if (closed_) return;
  closed_ = true;
  deliver(reason);
  navigator().pop();
}

void DetailPage::setTitle(const std::string& title) {
  titleBar()->titleLabel()->setText(QString::fromStdString(title));
}

void DetailPage::setTitleSource(TextFn title) {
  setTitle(title());
  syncers_.push_back([this, title = std::move(title)] { setTitle(title()); });
}

void DetailPage::retranslate() {
  if (confirmButton_ != nullptr) {
    confirmButton_->setText(QString::fromStdString(t().confirm()));
    confirmButton_->setToolTip(QStringLiteral("%1 (Ctrl+Enter)").arg(confirmButton_->text()));
  }
  if (clearButton_ != nullptr) clearButton_->setText(QString::fromStdString(t().clear()));
  sync();
}

// A step must not add another step while this loop runs: growing the vector would invalidate its
// iterators.
void DetailPage::sync() {
  for (const auto& step : syncers_) step();
}

// The label stays empty and the visibility rule is not applied until the first sync(), so a page
// has to call it once its cards are added. The control may be null for a card that holds just
// text.
QWidget* DetailPage::addCard(const char* name, AppIcon icon, TextFn text, ShownFn shown,
                             QWidget* control) {
  auto* card = new QFrame(this);
  card->setObjectName(name);
  card->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 8, 12, 8);
  row->addWidget(makeIconLabel(icon, 26, palette().color(QPalette::Highlight), card));
  auto* label = new QLabel(card);
  label->setObjectName("cardText");
  label->setFont(scaledFont(1.1, true));
  label->setMinimumWidth(260);
  row->addWidget(label);
  // A control with a fixed width, such as the switch, keeps its size and a stretch fills the rest
  // of the row; others, such as the slider, take all the remaining width.
  if (control != nullptr && control->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed) {
    control->setParent(card);
    row->addWidget(control);
    row->addStretch(1);
  } else if (control != nullptr) {
    control->setParent(card);
    row->addWidget(control, 1);
  } else {
    row->addStretch(1);
  }
  column_->addWidget(card);
  // `named` remembers the last accessible name this step gave. If the control still carries it,
  // the name is the card's own and follows the text, as from \"LEVEL +3 dB\" to \"LEVEL +4 dB\"; a
  // different name was set elsewhere and is kept. It is a shared pointer because a lambda that is
  // not mutable cannot change a captured value.
  syncers_.push_back([card, label, control, named = std::make_shared<QString>(),
                      text = std::move(text), shown = std::move(shown)] {
    label->setText(QString::fromStdString(text()));
    // The card's line names its control and tells its value (a slider's "LEVEL +3 dB"); a
    // control given a name of its own (a channel row) gets the line as its description.
    if (control != nullptr) {
      if (control->accessibleName().isEmpty() || control->accessibleName() == *named) {
        *named = label->text();
        control->setAccessibleName(*named);
      } else {
        control->setAccessibleDescription(label->text());
      }
    }
    card->setVisible(shown());
  });
  return card;
}

SettingSlider* DetailPage::addSliderCard(const char* name, AppIcon icon, TextFn text, ShownFn shown,
                                         std::function<SliderSetting()> setting,
                                         std::function<void(double)> move, double pageStep) {
  auto* slider = new SettingSlider;
  slider->setObjectName("slider");
  // Set before the first setSetting(), which converts this value into the slider's page step in
  // ticks.
  slider->setPageValue(pageStep);
  addCard(name, icon, std::move(text), std::move(shown), slider);
  // The sync() after the move reads the setting back, so a value the editor limited or refused
  // shows as it was kept. It does not recurse, because setSetting() blocks the slider's signals.
  connect(slider, &SettingSlider::moved, this, [this, move](double value) {
    move(value);
    sync();
  });
  // Queued after the step of addCard(), so the card's text is refreshed first and its slider
  // second.
  syncers_.push_back([slider, setting = std::move(setting)] { slider->setSetting(setting()); });
  return slider;
}

void DetailPage::addSwitchCard(const char* name, AppIcon icon, TextFn text, ShownFn shown,
                               std::function<bool()> on, std::function<void(bool)> set) {
  auto* toggle = new QCheckBox;
  toggle->setObjectName("switch");
  toggle->setText(QString::fromStdString(t().switchon()));
  // Only the box and its text answer a click: keep it at its own size.
  toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  addCard(name, icon, std::move(text), std::move(shown), toggle);
  connect(toggle, &QCheckBox::toggled, this, [this, set](bool checked) {
    set(checked);
    sync();
  });
  // setChecked() emits toggled(), which would call the setter and start another sync() from inside
  // this one; the blocker prevents that.
  syncers_.push_back([toggle, on = std::move(on)] {
    const QSignalBlocker block(toggle);
    toggle->setText(QString::fromStdString(t().switchon()));
    toggle->setChecked(on());
  });
}

void DetailPage::addDropDownCard(const char* name, AppIcon icon, TextFn text, ShownFn shown,
                                 std::function<std::vector<DropDownItem>()> items,
                                 std::function<std::optional<std::int64_t>()> selected,
                                 std::function<void(std::int64_t)> choose) {
  auto* list = new QComboBox;
  list->setObjectName("dropDown");
  addCard(name, icon, std::move(text), std::move(shown), list);
  // activated() comes from the user's choice and not from setCurrentIndex(). The entry's stored
  // value is passed on rather than its index, so the order of the list can change freely.
  connect(list, &QComboBox::activated, this, [this, list, choose](int index) {
    choose(list->itemData(index).toLongLong());
    sync();
  });
  // The entries are built anew at each sync, since both the choices and their texts may depend on
  // the editor's state. Having no selection and having a value that is not in the list both end at
  // index -1, which leaves the box blank.
  syncers_.push_back([list, items = std::move(items), selected = std::move(selected)] {
    const QSignalBlocker block(list);
    list->clear();
    for (const DropDownItem& item : items())
      list->addItem(QString::fromStdString(item.text), QVariant::fromValue<qlonglong>(item.value));
    const auto current = selected();
    list->setCurrentIndex(current ? list->findData(QVariant::fromValue<qlonglong>(*current)) : -1);
  });
}

// The buttons are appended to the same column as the cards, so cards added after this call would
// stand below them.
void DetailPage::addButtons(const QString& confirm, const QString& clear) {
  auto* row = new QHBoxLayout;
  auto* confirmButton = confirmButton_ = new QPushButton(confirm, this);
  confirmButton->setObjectName("confirmButton");
  confirmButton->setIcon(iconOf(AppIcon::CheckCircle, 24, Qt::white));
  confirmButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  confirmButton->setToolTip(QStringLiteral("%1 (Ctrl+Enter)").arg(confirm));
  auto* clearButton = clearButton_ = new QPushButton(clear, this);
  clearButton->setObjectName("clearButton");
  for (QPushButton* button : {confirmButton, clearButton}) {
    button->setMinimumHeight(48);
    button->setFont(scaledFont(1.2, true));
    row->addWidget(button);
  }
  confirmButton->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; }")
          .arg(cssColor(palette().color(QPalette::Highlight))));
  connect(confirmButton, &QPushButton::clicked, this, [this] { close(CloseReason::Confirm); });
  // Clearing resets the editor and redraws the cards but leaves the page open; the result is
  // handed over when the page is closed.
  connect(clearButton, &QPushButton::clicked, this, [this] {
    clearEditor();
    sync();
  });
  column_->addLayout(row);
}

}  // namespace ixa::ui
