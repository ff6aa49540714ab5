#include "ui/screens/device_editor/slot_detail_screen.h"

#include <QVBoxLayout>

#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "ui/theme/theme.h"
#include "utils/channel_plans.h"

namespace ixa::ui {

SlotDetailScreen::SlotDetailScreen(const Slot& slot, const OrvDeviceDsp& device, const Plan& plan,
                                   const std::vector<LookUpTableElement>& table,
                                   const RouteArgs& args, Navigator& navigator, Done done)
    : DetailPage(QString(), args, navigator),
      editor_(slot, device, plan, table),
      done_(std::move(done)) {
  setObjectName("slotDetailScreen");
  setTitle(editor_.title());
  auto& e = editor_;
  const auto visible = [&e] { return e.settingVisible(); };
  addSwitchCard(
      "enableCard", AppIcon::CheckCircle, [&e] { return e.enableText(); }, [] { return true; },
      [&e] { return e.slot().enable; }, [&e](bool on) { e.setEnable(on); });
  addDropDownCard(
      "inputCard", AppIcon::Usb, [&e] { return e.inputText(); }, visible,
      [&e] {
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
      [&e] { return e.bandwidthSlider(); }, [&e](double v) { e.moveBandwidth(v); });
  addSliderCard(
      "inputChannelCard", AppIcon::Download, [&e] { return e.inputChannelText(); }, visible,
      [&e] { return e.inputChannelSlider(); }, [&e](double v) { e.moveInputChannel(v); });
  addSliderCard(
      "outputChannelCard", AppIcon::Upload, [&e] { return e.outputChannelText(); }, visible,
      [&e] { return e.outputChannelSlider(); }, [&e](double v) { e.moveOutputChannel(v); });

  const auto adjustments = [&e] {
    return e.settingVisible() && e.adjustmentCard() == SlotDetailEditor::AdjustmentCard::Shown;
  };
  addSliderCard(
      "bwAdjCard", AppIcon::Pen, [&e] { return e.bwAdjText(); },
      [&e, adjustments] { return adjustments() && e.bwAdjShown(); },
      [&e] { return e.bwAdjSlider(); }, [&e](double v) { e.moveBwAdj(v); });
  addSliderCard(
      "freqAdjCard", AppIcon::Pen, [&e] { return e.freqAdjText(); },
      [&e, adjustments] { return adjustments() && e.freqAdjShown(); },
      [&e] { return e.freqAdjSlider(); }, [&e](double v) { e.moveFreqAdj(v); });
  SettingSlider* level = addSliderCard(
      "levAdjCard", AppIcon::Pen, [&e] { return e.levAdjText(); },
      [&e, adjustments] { return adjustments() && e.levAdjShown(); },
      [&e] { return e.levAdjSlider(); }, [&e](double v) { e.moveLevAdj(v); });
  // A level raised above 7 is drawn in red as a warning.
  const QColor primary = palette().color(QPalette::Highlight);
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
  onSync([&e, blank] {
    blank->setVisible(e.settingVisible() &&
                      e.adjustmentCard() == SlotDetailEditor::AdjustmentCard::Blank);
  });

  addButtons(QString::fromStdString(t().confirm()), QString::fromStdString(t().clear()));
  column()->addStretch(1);
  sync();
}

}  // namespace ixa::ui
