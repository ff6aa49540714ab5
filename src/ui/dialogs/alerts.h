#pragma once
// The alert dialogs of the device screens. Each is shown over the window of `context` and
// answers through its callback once closed; none blocks the event loop.
#include <QString>
#include <QStringList>
#include <functional>

#include "flows/unsaved_edits_guard.h"
#include "navigation/app_icon.h"
#include "ui/dialogs/overlay_dialog.h"

namespace ixa::ui {

// A white alert with the text, the icon and one blue button with `buttonText` that closes it.
// A tap outside does nothing.
OverlayDialog* _showAlert(QWidget* context, const QString& text, const QString& buttonText,
                          AppIcon icon, std::function<void()> closed = {});

// A question: title, message, icon; NO on the left, YES on the right. `answer` gets true for
// yes, false for no; a tap outside (or a back request) closes it and counts as no.
OverlayDialog* _showYesNoAlert(QWidget* context, const QString& title, const QString& message,
                               const QString& yesText, const QString& noText, AppIcon icon,
                               std::function<void(bool)> answer);

// The wrong-device question, tinted yellow: go to the read device (true) or close (false).
// A tap outside does nothing.
OverlayDialog* _showAlert_withOptions(QWidget* context, const QString& requiredName,
                                      const QString& readName, AppIcon icon,
                                      std::function<void(bool)> answer);

// The question before unsaved edits are replaced: CANCEL on the left, DISCARD and SAVE on the
// right (SAVE has the focus). A tap outside, Escape or CANCEL answer Cancel.
OverlayDialog* showUnsavedEditsAlert(QWidget* context, const UnsavedQuestion& question,
                                     std::function<void(UnsavedAnswer)> answer);

// A text with something to copy (an address): the text, the copyable value in a selectable
// field, COPY (puts the value on the clipboard, then `copied` runs) and CLOSE. Escape closes it.
OverlayDialog* showCopyAlert(QWidget* context, const QString& text, const QString& value,
                             const QString& copyText, const QString& closeText,
                             std::function<void()> copied = {});

// A confirmation: title, then "OK" and a green check mark; closed by its button.
OverlayDialog* showGeneralAlert(QWidget* context, const QString& title, const QString& buttonText,
                                std::function<void()> closed = {});

// A choice among a few: the title, one button per choice (the first has the focus), then
// CANCEL. `answer` gets the index chosen, or OverlayDialog::kDismissed for CANCEL, Escape or a
// tap outside.
OverlayDialog* showChoiceAlert(QWidget* context, const QString& title, const QStringList& choices,
                               const QString& cancelText, std::function<void(int)> answer);

// A list of differences: the title, a note under it (none when empty), one line per difference
// (selectable, the card scrolls when they are many), then `cancelText` on the left and, when not
// empty, `acceptText` on the right. `answer` gets true for accept; Cancel, Escape or a tap
// outside answer false. Cancel has the focus.
OverlayDialog* showDifferencesAlert(QWidget* context, const QString& title, const QString& note,
                                    const QStringList& lines, const QString& cancelText,
                                    const QString& acceptText, std::function<void(bool)> answer);

}  // namespace ixa::ui
