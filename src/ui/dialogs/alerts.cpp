/*
 * Builds the program's message and question boxes on OverlayDialog. Each show function fills a
 * dialog's card with its content and buttons, ties the buttons to finish() with a result number,
 * opens the dialog, sets the focus and returns the dialog. The answer reaches the caller through a
 * callback run from the finished signal, except in showCopyAlert, so that the different ways of
 * closing take one path. Small helpers give labels and buttons their common look, and
 * openWithCloseButton completes the boxes that have a single button.
 */
#include "ui/dialogs/alerts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "i18n/strings.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

QLabel* centredText(const QString& text, double scale, QWidget* parent, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(scaledFont(scale, bold));
  return label;
}

QPushButton* raisedButton(const QString& text, double scale, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFont(scaledFont(scale, true));
  button->setCursor(Qt::PointingHandCursor);
  button->setProperty(kOwnFocusRing, true);  // its style draws the focus
  // The focus border's room is kept when unfocused too: the text never loses its edges to it.
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; "
                                       "border: 3px solid transparent; border-radius: 6px; "
                                       "padding: 8px 18px; } "
                                       "QPushButton:focus { border: 3px solid black; }")
                            .arg(cssColor(colors::kDialogButton)));
  return button;
}

// The quieter button, coloured text without a raised face. The single arg() fills both %1 places,
// so the text and the focus border share one colour; the border is transparent when unfocused, so
// the text does not shift as the focus comes and goes.
QPushButton* textButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFont(scaledFont(1.1, true));
  button->setFlat(true);
  button->setMinimumWidth(96);
  button->setCursor(Qt::PointingHandCursor);
  button->setProperty(kOwnFocusRing, true);
  button->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; border: 3px solid transparent; "
                     "border-radius: 6px; padding: 8px 14px; } "
                     "QPushButton:focus { border: 3px solid %1; }")
          .arg(cssColor(colors::kDialogButton)));
  return button;
}

// Adds the single button that closes `dialog` (then `closed` runs), opens it and focuses it.
OverlayDialog* openWithCloseButton(OverlayDialog* dialog, const QString& buttonText,
                                   std::function<void()> closed) {
  // The caller has filled the card already, so the button lands below everything else.
  auto* button = raisedButton(buttonText, 1.1, dialog->card());
  button->setObjectName("alertButton");
  dialog->content()->addWidget(button, 0, Qt::AlignHCenter);
  dialog->setEscapeResult(1);  // Escape closes it like its button
  QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->finish(1); });
  // Connected to finished and not to the click, so closed runs for Escape as well as for the
  // button; the result number is dropped. The function is tested first because calling an empty
  // std::function throws.
  QObject::connect(dialog, &OverlayDialog::finished, dialog, [closed = std::move(closed)](int) {
    if (closed) closed();
  });
  dialog->open();
  button->setFocus();
  return dialog;
}

}  // namespace

// Puts the text first and the icon under it; the rest, from the button to the focus, is left to
// openWithCloseButton, which also takes over closed.
OverlayDialog* _showAlert(QWidget* context, const QString& text, const QString& buttonText,
                          AppIcon icon, std::function<void()> closed) {
  logInfo("executing _showAlert function", "device_manager");
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Ignore);
  dialog->setObjectName("showAlert");
  dialog->content()->addWidget(centredText(text, 1.4, dialog->card(), true));
  dialog->content()->addWidget(makeIconLabel(icon, 40, Qt::black, dialog->card()));
  return openWithCloseButton(dialog, buttonText, std::move(closed));
}

// Asks a question with two answers that look alike, no at the left and yes at the right. The
// number passed to finish() carries the answer to the one handler below: 1 for yes, 0 for no.
OverlayDialog* _showYesNoAlert(QWidget* context, const QString& title, const QString& message,
                               const QString& yesText, const QString& noText, AppIcon icon,
                               std::function<void(bool)> answer) {
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Dismiss);
  dialog->setObjectName("showYesNoAlert");
  dialog->content()->addWidget(centredText(title, 1.5, dialog->card(), true));
  dialog->content()->addWidget(centredText(message, 1.15, dialog->card()));
  dialog->content()->addWidget(makeIconLabel(icon, 40, Qt::black, dialog->card()));
  auto* row = new QHBoxLayout;
  auto* no = textButton(noText, dialog->card());
  no->setObjectName("noButton");
  auto* yes = textButton(yesText, dialog->card());
  yes->setObjectName("yesButton");
  row->addWidget(no);
  row->addStretch();
  row->addWidget(yes);
  dialog->content()->addLayout(row);
  QObject::connect(no, &QPushButton::clicked, dialog, [dialog] { dialog->finish(0); });
  QObject::connect(yes, &QPushButton::clicked, dialog, [dialog] { dialog->finish(1); });
  QObject::connect(dialog, &OverlayDialog::finished, dialog,
                   [answer = std::move(answer)](int result) {
                     // Only the yes button's 1 counts as yes, so any other result answers false.
                     if (answer) answer(result == 1);
                   });
  dialog->open();
  no->setFocus();  // the harmless answer is the default one
  return dialog;
}

// Names the device asked for and the one read, and offers to go to the latter. answer gets true
// for going there and false for closing.
OverlayDialog* _showAlert_withOptions(QWidget* context, const QString& requiredName,
                                      const QString& readName, AppIcon icon,
                                      std::function<void(bool)> answer) {
  logInfo("executing _showAlert_withOptions function", "device_manager");
  const Translations& text = t();
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Ignore, colors::kOptionsTint);
  dialog->setObjectName("showAlertWithOptions");
  // For a requested A and a read B the text has five lines: the first caption, A, an empty line,
  // the second caption, B.
  const QString body = QString::fromStdString(text.device_requested()) + "\n" + requiredName +
                       "\n\n" + QString::fromStdString(text.device_read()) + "\n" + readName;
  dialog->content()->addWidget(centredText(body, 1.5, dialog->card()));
  dialog->content()->addWidget(makeIconLabel(icon, 40, Qt::black, dialog->card()));
  auto* go =
      raisedButton(QString::fromStdString(text.gotodevice()) + " " + readName, 1.2, dialog->card());
  go->setObjectName("goToDeviceButton");
  auto* close = raisedButton(QString::fromStdString(text.close()), 1.2, dialog->card());
  close->setObjectName("closeButton");
  dialog->content()->addWidget(go, 0, Qt::AlignHCenter);
  dialog->content()->addWidget(close, 0, Qt::AlignHCenter);
  QObject::connect(go, &QPushButton::clicked, dialog, [dialog] { dialog->finish(1); });
  QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->finish(0); });
  dialog->setEscapeResult(0);
  QObject::connect(dialog, &OverlayDialog::finished, dialog,
                   [answer = std::move(answer)](int result) {
                     if (answer) answer(result == 1);
                   });
  dialog->open();
  // Focus on close, so a stray key press does not lead away to the other device.
  close->setFocus();
  return dialog;
}

OverlayDialog* showUnsavedEditsAlert(QWidget* context, const UnsavedQuestion& question,
                                     std::function<void(UnsavedAnswer)> answer) {
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Dismiss);
  dialog->setObjectName("unsavedEditsAlert");
  dialog->content()->addWidget(
      centredText(QString::fromStdString(question.title), 1.5, dialog->card(), true));
  dialog->content()->addWidget(
      centredText(QString::fromStdString(question.message), 1.15, dialog->card()));
  dialog->content()->addWidget(makeIconLabel(AppIcon::Warning, 40, Qt::black, dialog->card()));
  auto* row = new QHBoxLayout;
  auto* cancel = textButton(QString::fromStdString(question.cancel), dialog->card());
  cancel->setObjectName("cancelButton");
  auto* discard = textButton(QString::fromStdString(question.discard), dialog->card());
  discard->setObjectName("discardButton");
  auto* save = raisedButton(QString::fromStdString(question.save), 1.1, dialog->card());
  save->setObjectName("saveButton");
  row->addWidget(cancel);
  row->addStretch();
  row->addWidget(discard);
  row->addWidget(save);
  dialog->content()->addLayout(row);
  // Result numbers local to this dialog, agreed between the buttons and the handler below; 1
  // stands for none of them.
  enum Result { kCancel = 0, kDiscard = 2, kSave = 3 };
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->finish(kCancel); });
  QObject::connect(discard, &QPushButton::clicked, dialog, [dialog] { dialog->finish(kDiscard); });
  QObject::connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->finish(kSave); });
  QObject::connect(dialog, &OverlayDialog::finished, dialog,
                   [answer = std::move(answer)](int result) {
                     if (!answer) return;
                     // Cancel is the fallback and not a match of its own: 3 gives Save, 2 gives
                     // Discard, and 0 or any other number gives Cancel, so an unexpected result
                     // neither saves nor drops the edits.
                     answer(result == kSave      ? UnsavedAnswer::Save
                            : result == kDiscard ? UnsavedAnswer::Discard
                                                 : UnsavedAnswer::Cancel);
                   });
  dialog->open();
  // The answer that keeps the edits has the focus here, while the yes/no question puts it on no.
  save->setFocus();
  return dialog;
}

// Offers a value for copying. It does not listen to finished: copied runs only from the copy
// button, and closing or Escape reports nothing.
OverlayDialog* showCopyAlert(QWidget* context, const QString& text, const QString& value,
                             const QString& copyText, const QString& closeText,
                             std::function<void()> copied) {
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Ignore);
  dialog->setObjectName("copyAlert");
  dialog->content()->addWidget(centredText(text, 1.2, dialog->card(), true));
  auto* shown = new QLineEdit(value, dialog->card());
  shown->setObjectName("copyValue");
  shown->setReadOnly(true);
  // Shows the start of a value longer than the field instead of its end.
  shown->setCursorPosition(0);
  // The field has no label of its own, so the message above serves as its name for a screen
  // reader.
  shown->setAccessibleName(text);
  dialog->content()->addWidget(shown);
  auto* row = new QHBoxLayout;
  auto* copy = raisedButton(copyText, 1.1, dialog->card());
  copy->setObjectName("copyButton");
  auto* close = textButton(closeText, dialog->card());
  close->setObjectName("closeButton");
  row->addStretch();
  row->addWidget(close);
  row->addWidget(copy);
  dialog->content()->addLayout(row);
  dialog->setEscapeResult(0);
  QObject::connect(copy, &QPushButton::clicked, dialog,
                   [dialog, value, copied = std::move(copied)] {
                     // The clipboard is filled before the dialog is finished, and copied runs
                     // last, after both steps.
                     QGuiApplication::clipboard()->setText(value);
                     dialog->finish(1);
                     if (copied) copied();
                   });
  QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->finish(0); });
  dialog->open();
  copy->setFocus();
  return dialog;
}

// Shows the title, then a large OK beside a check mark, centred by the stretch at each end of the
// row. That OK is plain text and cannot be pressed; buttonText labels the closing button below it.
OverlayDialog* showGeneralAlert(QWidget* context, const QString& title, const QString& buttonText,
                                std::function<void()> closed) {
  logInfo("BUILD General Alert Widget", "WaitAlertWidget");
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Ignore);
  dialog->setObjectName("generalAlert");
  dialog->content()->addWidget(centredText(title, 1.4, dialog->card(), true));
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(centredText(QStringLiteral("OK"), 2.2, dialog->card(), true));
  row->addWidget(
      makeIconLabel(AppIcon::CheckCircle, 60, colors::kCatalogueAttached, dialog->card()));
  row->addStretch();
  dialog->content()->addLayout(row);
  return openWithCloseButton(dialog, buttonText, std::move(closed));
}

// Makes one button per entry of choices, in their order. The position in the list is the result:
// with three entries the buttons give 0, 1 and 2.
OverlayDialog* showChoiceAlert(QWidget* context, const QString& title, const QStringList& choices,
                               const QString& cancelText, std::function<void(int)> answer) {
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Dismiss);
  dialog->setObjectName("showChoiceAlert");
  dialog->content()->addWidget(centredText(title, 1.5, dialog->card(), true));
  // Stays null for an empty list; the dialog then has only the cancel button, and no focus is set
  // below.
  QPushButton* first = nullptr;
  for (int i = 0; i < choices.size(); ++i) {
    auto* choice = raisedButton(choices[i], 1.2, dialog->card());
    choice->setObjectName(QStringLiteral("choice%1").arg(i));
    dialog->content()->addWidget(choice, 0, Qt::AlignHCenter);
    // i is captured by value, so each button keeps its own position after the loop has moved on.
    QObject::connect(choice, &QPushButton::clicked, dialog, [dialog, i] { dialog->finish(i); });
    if (first == nullptr) first = choice;
  }
  auto* cancel = textButton(cancelText, dialog->card());
  cancel->setObjectName("cancelButton");
  dialog->content()->addWidget(cancel, 0, Qt::AlignHCenter);
  // Cancel, and Escape below, give kDismissed and not 0, because 0 is the first choice here.
  QObject::connect(cancel, &QPushButton::clicked, dialog,
                   [dialog] { dialog->finish(OverlayDialog::kDismissed); });
  dialog->setEscapeResult(OverlayDialog::kDismissed);
  QObject::connect(dialog, &OverlayDialog::finished, dialog,
                   [answer = std::move(answer)](int result) {
                     // The number is handed on as it is, so the caller has to test for kDismissed
                     // before using it as an index into choices.
                     if (answer) answer(result);
                   });
  dialog->open();
  if (first != nullptr) first->setFocus();
  return dialog;
}

OverlayDialog* showDifferencesAlert(QWidget* context, const QString& title, const QString& note,
                                    const QStringList& lines, const QString& cancelText,
                                    const QString& acceptText, std::function<void(bool)> answer) {
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Dismiss);
  dialog->setObjectName("differencesAlert");
  dialog->content()->addWidget(centredText(title, 1.5, dialog->card(), true));
  // An empty note gets no label, which would otherwise leave a gap in the layout.
  if (!note.isEmpty()) {
    QLabel* shownNote = centredText(note, 1.0, dialog->card());
    shownNote->setObjectName("differencesNote");
    dialog->content()->addWidget(shownNote);
  }
  // One label per line: each wraps on its own and a screen reader reads them one by one.
  auto* list = new QWidget(dialog->card());
  list->setObjectName("differencesList");
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(8, 4, 8, 4);
  column->setSpacing(4);
  for (const QString& line : lines) {
    auto* label = new QLabel(line, list);
    label->setObjectName("differenceLine");
    label->setWordWrap(true);
    label->setFont(scaledFont(1.05));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);
  }
  dialog->content()->addWidget(list);
  auto* row = new QHBoxLayout;
  auto* cancel = textButton(cancelText, dialog->card());
  cancel->setObjectName("cancelButton");
  row->addWidget(cancel);
  row->addStretch();
  // With an empty acceptText the box only informs: there is no accept button, so no button gives
  // the 1 that answers true.
  if (!acceptText.isEmpty()) {
    auto* accept = raisedButton(acceptText, 1.1, dialog->card());
    accept->setObjectName("acceptButton");
    row->addWidget(accept);
    QObject::connect(accept, &QPushButton::clicked, dialog, [dialog] { dialog->finish(1); });
  }
  dialog->content()->addLayout(row);
  dialog->setEscapeResult(0);
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->finish(0); });
  QObject::connect(dialog, &OverlayDialog::finished, dialog,
                   [answer = std::move(answer)](int result) {
                     // Accepting takes a press of its own button: cancel and Escape give 0, hence
                     // false.
                     if (answer) answer(result == 1);
                   });
  dialog->open();
  // Cancel has the focus even when accept is there, so a key press does not accept by accident.
  cancel->setFocus();
  return dialog;
}

}  // namespace ixa::ui
