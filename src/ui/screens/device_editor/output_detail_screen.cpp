/*
 * Builds the page for one output, with cards that read from and write to its own
 * OutputDetailEditor; the caller sees a result only through the done callback when the page
 * closes.
 */
#include "ui/screens/device_editor/output_detail_screen.h"

#include <QVBoxLayout>

#include "i18n/strings.h"

namespace ixa::ui {

OutputDetailScreen::OutputDetailScreen(const Output& output, const RouteArgs& args,
                                       Navigator& navigator, Done done)
    : DetailPage(QString(), args, navigator), editor_(output), done_(std::move(done)) {
  setObjectName("outputDetailScreen");
  setTitleSource([this] { return editor_.title(); });
  // Refers to the member, so the closures below remain valid for as long as the page exists.
  auto& e = editor_;
  addAttenuationCards(e);
  addSliderCard(
      "slopeCard", AppIcon::Pen, [&e] { return e.slopeText(); }, [&e] { return e.slopeShown(); },
      [&e] { return e.slopeSlider(); }, [&e](double v) { e.moveSlope(v); });
  addSliderCard(
      "attVhfCard", AppIcon::Download, [&e] { return e.attVhfText(); },
      [&e] { return e.attVhfShown(); }, [&e] { return e.attVhfSlider(); },
      [&e](double v) { e.moveAttVhf(v); });
  addButtons(QString::fromStdString(t().confirm()), QString::fromStdString(t().clear()));
  column()->addStretch(1);
  // Comes last, once all cards exist, to fill them from the editor.
  sync();
}

}  // namespace ixa::ui
