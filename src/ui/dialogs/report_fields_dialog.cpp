/*
 * Runs a four-field form on top of the program's QSettings. The constructor copies the stored
 * values into the editors, accept() writes the editors back under the same keys, and fields()
 * converts what the editors hold to UTF-8 strings. Since fields() reads the widgets and not the
 * store, it has to be called while the dialog still exists.
 */
#include "ui/dialogs/report_fields_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "i18n/strings.h"

namespace ixa::ui {
namespace {

// The constructor reads and accept() writes through these same keys; renaming one loses the value
// a user already has stored under the old name.
constexpr const char* kSiteKey = "report/site";
constexpr const char* kInstallerKey = "report/installer";
constexpr const char* kCustomerKey = "report/customer";
constexpr const char* kNotesKey = "report/notes";

// The program's settings; programs that set no organisation keep them under their own name.
QSettings settings() {
  // QSettings needs a non-empty organisation to have a place to store. With application "demo" and
  // no organisation, both names become "demo". The object cannot be copied, so it has to be
  // returned as a temporary, built directly in the caller.
  const QString app = QCoreApplication::applicationName();
  const QString org = QCoreApplication::organizationName();
  return QSettings(QSettings::UserScope, org.isEmpty() ? app : org, app);
}

QString q(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* lineEdit(const char* name, const QString& label, const QString& value, QWidget* parent) {
  auto* edit = new QLineEdit(value, parent);
  edit->setObjectName(name);
  edit->setAccessibleName(label);
  edit->setClearButtonEnabled(true);
  // Measured in characters so that it follows the font: an average width of 7 pixels gives 280.
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
  return edit;
}

}  // namespace

ReportFieldsDialog::ReportFieldsDialog(QWidget* parent) : QDialog(parent) {
  const Translations& text = t();
  setObjectName("reportFieldsDialog");
  setWindowTitle(q(text.report_details()));
  // A key that was never stored yields an invalid QVariant, whose toString() is empty, so the
  // first run starts with blank fields.
  const QSettings stored = settings();

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  site_ = lineEdit("reportSite", q(text.report_site()), stored.value(kSiteKey).toString(), this);
  installer_ = lineEdit("reportInstaller", q(text.report_installer()),
                        stored.value(kInstallerKey).toString(), this);
  customer_ = lineEdit("reportCustomer", q(text.report_customer()),
                       stored.value(kCustomerKey).toString(), this);
  notes_ = new QPlainTextEdit(stored.value(kNotesKey).toString(), this);
  notes_->setObjectName("reportNotes");
  notes_->setAccessibleName(q(text.report_notes()));
  // Tab moves on to the buttons and is not typed into the notes.
  notes_->setTabChangesFocus(true);
  notes_->setMinimumHeight(notes_->fontMetrics().lineSpacing() * 5);
  form->addRow(q(text.report_site()), site_);
  form->addRow(q(text.report_installer()), installer_);
  form->addRow(q(text.report_customer()), customer_);
  form->addRow(q(text.report_notes()), notes_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("reportFieldsButtons");
  buttons->button(QDialogButtonBox::Ok)->setText(q(text.ok()));
  buttons->button(QDialogButtonBox::Ok)->setObjectName("reportFieldsOk");
  buttons->button(QDialogButtonBox::Cancel)->setText(q(text.cancel()));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("reportFieldsCancel");
  // accept() is virtual, so this connection reaches the override below, which stores the fields
  // before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  site_->setFocus();
}

ReportFields ReportFieldsDialog::fields() const {
  return {site_->text().toStdString(), installer_->text().toStdString(),
          customer_->text().toStdString(), notes_->toPlainText().toStdString()};
}

// Reached through OK; Cancel goes to reject() and leaves the store untouched. A cleared field is
// stored as empty, so the old value does not come back next time.
void ReportFieldsDialog::accept() {
  QSettings stored = settings();
  stored.setValue(kSiteKey, site_->text());
  stored.setValue(kInstallerKey, installer_->text());
  stored.setValue(kCustomerKey, customer_->text());
  stored.setValue(kNotesKey, notes_->toPlainText());
  QDialog::accept();
}

}  // namespace ixa::ui
