/*
 * Builds the About dialog and the menu action that opens it. A trigger of the action gathers the
 * component versions, turns them into an AboutContent and passes it to showAbout, which stacks
 * headings, two tables and a close button in an OverlayDialog. The content is made anew at each
 * trigger and not kept, while the action's own label is renewed by LanguageSwitch's changed
 * signal.
 */
#include "ui/dialogs/about_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "i18n/strings.h"
#include "platform/about/component_versions.h"
#include "ui/app/language_menu.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {

QLabel* heading(const std::string& text, double scale, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setFont(scaledFont(scale, true));
  label->setWordWrap(true);
  return label;
}

// Two columns, name and value; the values can be selected and copied (a support request).
QWidget* table(const std::vector<AboutRow>& rows, const char* name, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(4);
  for (int line = 0; line < static_cast<int>(rows.size()); ++line) {
    const AboutRow& row = rows[static_cast<std::size_t>(line)];
    auto* key = new QLabel(QString::fromStdString(row.name), box);
    auto* value = new QLabel(QString::fromStdString(row.value), box);
    value->setObjectName("aboutValue");
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    // Name and value together, because a bare version number read out by a screen reader would not
    // tell which component it belongs to.
    value->setAccessibleName(QString::fromStdString(row.name + ": " + row.value));
    grid->addWidget(key, line, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(value, line, 1, Qt::AlignLeft | Qt::AlignTop);
  }
  // Spare width goes to the values, so the names stay narrow and long values have room before they
  // wrap.
  grid->setColumnStretch(1, 1);
  return box;
}

}  // namespace

OverlayDialog* showAbout(QWidget* context, const AboutContent& content) {
  auto* dialog = new OverlayDialog(context, OverlayDialog::Barrier::Dismiss);
  dialog->setObjectName("aboutDialog");
  QFrame* card = dialog->card();
  auto* title = heading(content.title, 1.5, card);
  title->setAlignment(Qt::AlignCenter);
  dialog->content()->addWidget(title);
  dialog->content()->addWidget(heading(content.versionsTitle, 1.15, card));
  dialog->content()->addWidget(table(content.versions, "aboutVersions", card));
  dialog->content()->addWidget(heading(content.licencesTitle, 1.15, card));
  dialog->content()->addWidget(table(content.licences, "aboutLicences", card));

  auto* close = new QPushButton(QString::fromStdString(t().close()), card);
  close->setObjectName("aboutClose");
  close->setFont(scaledFont(1.1, true));
  close->setCursor(Qt::PointingHandCursor);
  // Marks the button as drawing its own focus, which the style sheet below does.
  close->setProperty(kOwnFocusRing, true);
  close->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                      "border-radius: 6px; padding: 8px 18px; } "
                                      "QPushButton:focus { border: 3px solid black; }")
                           .arg(cssColor(colors::kDialogButton)));
  // Room for the focus frame the style sheet draws inside the button.
  close->setMinimumWidth(close->sizeHint().width() + 12);
  dialog->content()->addWidget(close, 0, Qt::AlignHCenter);
  QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->finish(1); });
  // Escape gives the same result as the button, so the two ways of closing look alike to a
  // listener.
  dialog->setEscapeResult(1);
  dialog->open();
  close->setFocus();
  return dialog;
}

QAction* makeAboutAction(QWidget* window, const QString& programName, QObject* parent) {
  auto* action = new QAction(parent);
  action->setObjectName("about");
  action->setMenuRole(QAction::AboutRole);
  // Run once now and again on each language change. The action is the context object of the
  // connection, so the connection ends with it and the captured pointer is not used after its
  // deletion.
  const auto label = [action] { action->setText(QString::fromStdString(t().about() + "…")); };
  label();
  QObject::connect(&LanguageSwitch::instance(), &LanguageSwitch::changed, action, label);
  // The QPointer turns null when the window is destroyed, so a trigger after that does nothing.
  // The name is copied because the reference parameter may be gone by then.
  QObject::connect(action, &QAction::triggered, action,
                   [window = QPointer<QWidget>(window), name = programName.toStdString()] {
                     if (window)
                       showAbout(window, aboutContent(name, runningComponentVersions()));
                   });
  return action;
}

}  // namespace ixa::ui
