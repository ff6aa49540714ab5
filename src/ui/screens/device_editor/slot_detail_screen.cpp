/*
 * Builds the page for one filter slot, with every card bound to a SlotDetailEditor that holds the
 * values being edited. Each change goes to the editor, and a sync then brings sliders, warnings
 * and visibility into line with it, because one setting can affect the others. The two channel
 * rows can also be typed into, through the field that addChannelEntry puts beside the slider. The
 * device is taken as const: the edited slot leaves the page only through the done callback.
 */
#include "ui/screens/device_editor/slot_detail_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "ui/theme/theme.h"
#include "ui/widgets/dsp_widgets/dsp_card.h"
#include "utils/channel_plans.h"

namespace ixa::ui {

SlotDetailScreen::SlotDetailScreen(const Slot& slot, const OrvDeviceDsp& device, const Plan& plan,
                                   const std::vector<LookUpTableElement>& table,
                                   const RouteArgs& args, Navigator& navigator, Done done)
    : DetailPage(QString(), args, navigator),
      editor_(slot, device, plan, table),
      done_(std::move(done)) {
  setObjectName("slotDetailScreen");
  setTitleSource([this] { return editor_.title(); });
  auto& e = editor_;
  // Shared by the cards that depend on the editor's settingVisible. The enable card always shows,
  // so that the switch stays within reach when the others are hidden.
  const auto visible = [&e] { return e.settingVisible(); };
  addSwitchCard(
      "enableCard", AppIcon::CheckCircle, [&e] { return e.enableText(); }, [] { return true; },
      [&e] { return e.slot().enable; }, [&e](bool on) { e.setEnable(on); });
  addDropDownCard(
      "inputCard", AppIcon::Usb, [&e] { return e.inputText(); }, visible,
      [&e] {
        // The list position serves as the item's id: the third input gets id 2, and choosing it
        // passes the text at index 2 back to the editor. Both closures must therefore see the same
        // list.
        std::vector<DropDownItem> items;
        for (std::size_t i = 0; i < e.inputItems().size(); ++i)
          items.push_back({static_cast<std::int64_t>(i), e.inputItems()[i]});
        return items;
      },
      [&e]() -> std::optional<std::int64_t> {
        const auto selected = e.inputSelected();
        if (!selected) return std::nullopt;
        return static_cast<std::int64_t>(*selected);
      },
      [&e](std::int64_t index) {
        e.chooseInput(e.inputItems().at(static_cast<std::size_t>(index)));
      });
  addSliderCard(
      "bandwidthCard", AppIcon::RadioWaves, [&e] { return e.bandwidthText(); },
      [&e] { return e.settingVisible() && e.bandwidthShown(); },
      [&e] { return e.bandwidthSlider(); }, [&e](double v) { e.moveBandwidth(v); }, 1.0);
  // The slider is kept because addChannelEntry finds the card through its parent.
  SettingSlider* input = addSliderCard(
      "inputChannelCard", AppIcon::Download, [&e] { return e.inputChannelText(); }, visible,
      [&e] { return e.inputChannelSlider(); }, [&e](double v) { e.moveInputChannel(v); },
      e.channelPageStep());
  addChannelEntry(input, t().input_channel(), visible,
                  [&e](std::string_view text) { return e.enterInputChannel(text); });
  SettingSlider* output = addSliderCard(
      "outputChannelCard", AppIcon::Upload, [&e] { return e.outputChannelText(); }, visible,
      [&e] { return e.outputChannelSlider(); }, [&e](double v) { e.moveOutputChannel(v); },
      e.channelPageStep());
  addChannelEntry(output, t().output_channel(), visible,
                  [&e](std::string_view text) { return e.enterOutputChannel(text); });
  // A slider that cannot be used says why.
  onSync([&e, output] {
    // Empty when the slider is usable; the tooltips then fall back to the row's name and the
    // field's hint. Otherwise slider, card and field all give the reason, so it is found wherever
    // the pointer rests.
    const QString why = QString::fromStdString(e.outputChannelFixedReason());
    const QString row = QString::fromStdString(t().output_channel());
    output->setToolTip(why.isEmpty() ? row : why);
    output->setAccessibleDescription(why);
    output->parentWidget()->setToolTip(why.isEmpty() ? row : row + QStringLiteral("\n") + why);
    // Found by the object name that addChannelEntry gives the field, so the two strings must
    // match.
    if (auto* entry = output->parentWidget()->findChild<QLineEdit*>("channelEntry"))
      entry->setToolTip(why.isEmpty() ? QString::fromStdString(t().channel_entry_hint()) : why);
  });

  // The channel choice overlaps another filter: said before CONFIRM.
  auto* overlap = new QLabel(this);
  overlap->setObjectName("overlapWarning");
  overlap->setWordWrap(true);
  overlap->setFont(scaledFont(1.0, true));
  overlap->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(dspcolors::kCross)));
  column()->addWidget(overlap);
  // Hidden when there is no warning, so that an empty label takes no room in the column.
  onSync([&e, overlap] {
    const QString warning = QString::fromStdString(e.overlapWarning());
    overlap->setText(warning);
    overlap->setVisible(!warning.isEmpty());
  });

  // Captured by value in the closures below because it is local to the constructor; it holds only
  // a reference to the editor. Each adjustment must also pass its own shown test.
  const auto adjustments = [&e] {
    return e.settingVisible() && e.adjustmentCard() == SlotDetailEditor::AdjustmentCard::Shown;
  };
  addSliderCard(
      "bwAdjCard", AppIcon::Pen, [&e] { return e.bwAdjText(); },
      [&e, adjustments] { return adjustments() && e.bwAdjShown(); },
      [&e] { return e.bwAdjSlider(); }, [&e](double v) { e.moveBwAdj(v); }, 1.0);
  addSliderCard(
      "freqAdjCard", AppIcon::Pen, [&e] { return e.freqAdjText(); },
      [&e, adjustments] { return adjustments() && e.freqAdjShown(); },
      [&e] { return e.freqAdjSlider(); }, [&e](double v) { e.moveFreqAdj(v); }, 4.0);
  SettingSlider* level = addSliderCard(
      "levAdjCard", AppIcon::Pen, [&e] { return e.levAdjText(); },
      [&e, adjustments] { return adjustments() && e.levAdjShown(); },
      [&e] { return e.levAdjSlider(); }, [&e](double v) { e.moveLevAdj(v); });
  // A level raised above 7 is drawn in red as a warning.
  const QColor primary = palette().color(QPalette::Highlight);
  // The sub-page is the filled part of the slider, so only that changes colour. The normal colour
  // is read from the palette once, at construction.
  onSync([&e, level, primary] {
    const QColor colour = e.levAdjWarning() ? QColor(0xE5, 0x39, 0x35) : primary;
    level->setProperty("warning", e.levAdjWarning());
    level->setStyleSheet(
        QStringLiteral("QSlider::sub-page:horizontal { background: %1; }").arg(cssColor(colour)));
  });
  // DSPUSB devices without the adjustments keep an empty line in their place.
  auto* blank = new QWidget(this);
  blank->setObjectName("adjustmentBlank");
  blank->setFixedHeight(fontMetrics().height());
  column()->addWidget(blank);
  // Blank and Shown are values of the same enum, so this line and the adjustment cards never
  // appear together.
  onSync([&e, blank] {
    blank->setVisible(e.settingVisible() &&
                      e.adjustmentCard() == SlotDetailEditor::AdjustmentCard::Blank);
  });

  addButtons(QString::fromStdString(t().confirm()), QString::fromStdString(t().clear()));
  column()->addStretch(1);
  sync();
}

// Adds a text field to the slider's card and a refusal message below the card. It must be called
// right after the slider is added, since the message goes to the end of the column. `shown`
// decides whether the row's message may appear, and `enter` tries the typed text.
void SlotDetailScreen::addChannelEntry(SettingSlider* slider, const std::string& name,
                                       ShownFn shown, EnterFn enter) {
  QWidget* card = slider->parentWidget();
  const QString row = QString::fromStdString(name);
  const QString hint = QString::fromStdString(t().channel_entry_hint());
  card->setToolTip(row);
  card->setAccessibleName(row);
  slider->setToolTip(row);
  slider->setAccessibleName(row);

  auto* entry = new QLineEdit(card);
  entry->setObjectName("channelEntry");
  entry->setPlaceholderText(QStringLiteral("E34 / MHz"));
  // Just wide enough for the placeholder in the current font, plus 24 pixels for frame and
  // margins.
  entry->setFixedWidth(entry->fontMetrics().horizontalAdvance(QStringLiteral("E34 / MHz")) + 24);
  entry->setToolTip(hint);
  entry->setAccessibleName(row);
  entry->setAccessibleDescription(hint);
  // The cast relies on the slider card being laid out by a QHBoxLayout.
  static_cast<QHBoxLayout*>(card->layout())->addWidget(entry);

  auto* message = new QLabel(this);
  message->setObjectName("channelMessage");
  message->setWordWrap(true);
  message->setContentsMargins(16, 0, 16, 0);
  message->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(dspcolors::kCross)));
  message->hide();
  column()->addWidget(message);

  // textEdited reports typing only, so clearing the field from code after an accepted entry does
  // not wipe the message just set.
  connect(entry, &QLineEdit::textEdited, message, [message] { message->clear(); });
  connect(entry, &QLineEdit::returnPressed, this, [this, entry, message, enter] {
    const SlotDetailEditor::EntryResult result = enter(entry->text().toStdString());
    // A new entry makes the other row's old refusal stale.
    for (auto* shown : findChildren<QLabel*>("channelMessage")) shown->clear();
    // Set after the loop, which clears this row's label as well.
    message->setText(QString::fromStdString(result.message));
    // Refused text stays in the field, so the user can correct it.
    if (result.accepted) entry->clear();
    // Moves the sliders to the accepted channel and shows or hides the messages.
    sync();
  });
  // The field can be used only while its slider can. The message needs both a visible row and some
  // text, so it disappears along with the row's card.
  onSync([slider, entry, message, shown] {
    entry->setEnabled(slider->isEnabled());
    message->setVisible(shown() && !message->text().isEmpty());
  });
}

}  // namespace ixa::ui
