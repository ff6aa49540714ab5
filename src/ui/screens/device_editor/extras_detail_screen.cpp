/*
 * Builds the page for a device's extras as one column of cards, each tied by small closures to a
 * setting of the ExtrasDetailEditor it owns. The page keeps no setting values itself: the closures
 * ask the editor for text, visibility and value, and pass changes back to it. Only the filter
 * shape takes a detour through chooseFir, because that choice may need a yes or no before it is
 * settled. On closing, the editor's result goes to the done callback together with the DAB state
 * from before.
 */
#include "ui/screens/device_editor/extras_detail_screen.h"

#include <QPointer>
#include <QVBoxLayout>

#include "ui/dialogs/alerts.h"

namespace ixa::ui {

ExtrasDetailScreen::ExtrasDetailScreen(const Extras& extras, OrvDeviceDsp& device, DabFlags& flags,
                                       const RouteArgs& args, Navigator& navigator, Done done)
    : DetailPage(QString(), args, navigator),
      editor_(extras, device, flags),
      done_(std::move(done)) {
  setObjectName("extrasDetailScreen");
  setTitleSource([this] { return editor_.title(); });
  // The closures capture the object behind this reference, the member editor_, so they stay valid
  // after the constructor returns. A copy here would leave them dangling.
  auto& e = editor_;
  addDropDownCard(
      "remoteDcCard", AppIcon::Usb, [&e] { return e.remoteDcText(); },
      [&e] { return e.remoteDcShown(); }, [&e] { return e.remoteDcItems(); },
      [&e] { return e.remoteDcSelected(); }, [&e](std::int64_t volts) { e.chooseRemoteDc(volts); });
  addDropDownCard(
      "lteCard", AppIcon::Device, [&e] { return e.lteText(); }, [&e] { return e.lteShown(); },
      [&e] { return e.lteItems(); }, [&e] { return e.lteSelected(); },
      [&e](std::int64_t position) { e.chooseLte(position); });
  addSliderCard(
      "thresholdCard", AppIcon::Pen, [&e] { return e.thresholdText(); },
      [&e] { return e.thresholdShown(); }, [&e] { return e.thresholdSlider(); },
      [&e](double v) { e.moveThreshold(v); });
  addSwitchCard(
      "fastAgcCard", AppIcon::RadioWaves, [&e] { return e.fastAgcText(); },
      [&e] { return e.fastAgcShown(); }, [&e] { return e.extras().fastagc.value; },
      [&e](bool on) { e.setFastAgc(on); });
  addSwitchCard(
      "monitorCard", AppIcon::Device, [&e] { return e.monitorText(); },
      [&e] { return e.monitorShown(); }, [&e] { return e.extras().monitor.value; },
      [&e](bool on) { e.setMonitor(on); });
  // The choice goes to the page's own chooseFir instead of the editor, since only the page can
  // show the dialog.
  addDropDownCard(
      "firCard", AppIcon::RadioWaves, [&e] { return e.firText(); }, [&e] { return e.firShown(); },
      [&e] { return e.firItems(); }, [&e] { return e.firSelected(); },
      [this](std::int64_t position) { chooseFir(position); });
  addDropDownCard(
      "planCard", AppIcon::Book, [&e] { return e.planText(); }, [&e] { return e.planShown(); },
      [&e] { return e.planItems(); }, [&e] { return e.planSelected(); },
      [&e](std::int64_t position) { e.choosePlan(position); });
  // The switch position is read from the shared flags, which must therefore outlive the page,
  // while a change goes through the editor.
  addSwitchCard(
      "dabCard", AppIcon::RadioWaves, [&e] { return e.dabText(); }, [&e] { return e.dabShown(); },
      [&flags] { return flags.dabActive; }, [&e](bool on) { e.setDab(on); });
  addButtons(QString::fromStdString(e.confirmText()), QString::fromStdString(e.clearText()));
  column()->addStretch(1);
  sync();
}

// Anything but Done means the editor waits for an answer. The alert call returns before the user
// has replied, so the choice is completed in the finished handler.
void ExtrasDetailScreen::chooseFir(std::int64_t position) {
  if (editor_.chooseFir(position) == ExtrasDetailEditor::FirChoice::Done) return;
  OverlayDialog* dialog =
      _showYesNoAlert(this, QString::fromStdString(editor_.firQuestionTitle()),
                      QString::fromStdString(editor_.firQuestionMessage()),
                      QString::fromStdString(editor_.yesText()),
                      QString::fromStdString(editor_.noText()), AppIcon::RadioWaves, {});
  // A dialog dismissed without an answer leaves the choice as it was.
  QPointer<ExtrasDetailScreen> self(this);
  connect(dialog, &OverlayDialog::finished, this, [self](int result) {
    if (!self) return;
    // Dismissal is tested first; otherwise the comparison with 1 would turn it into a yes or no
    // answer.
    if (result == OverlayDialog::kDismissed) {
      self->editor_.answerFirQuestion(std::nullopt);
    } else {
      self->editor_.answerFirQuestion(result == 1);
    }
    // Needed after a dismissal too, so that the drop-down goes back to the choice the editor
    // holds.
    self->sync();
  });
}

}  // namespace ixa::ui
