#include "platform/files/qt_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>
#include <utility>

#include "i18n/strings.h"

namespace ixa {
namespace {

constexpr char kLastFolderKey[] = "files/lastFolder";

constexpr char kSettingsName[] = "ixa-usb";

QString defaultFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

// The folder of the last file chosen, while it still exists.
QString lastFolder() {
  const QString folder = QSettings(kSettingsName, kSettingsName).value(kLastFolderKey).toString();
  return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void rememberFolderOf(const QString& path) {
  QSettings(kSettingsName, kSettingsName).setValue(kLastFolderKey, QFileInfo(path).absolutePath());
}

QString configFilter() {
  return QString::fromStdString(t().configfiles()) + QStringLiteral(" (*.txt)");
}

QString allFilesFilter() { return QString::fromStdString(t().allfiles()) + QStringLiteral(" (*)"); }

// Opens the dialog and routes its single answer to `done`.
void openDialog(QFileDialog* dialog, ChosenPathFn done) {
  auto pending = std::make_shared<ChosenPathFn>(std::move(done));
  const auto answer = [pending](std::optional<std::string> path) {
    if (ChosenPathFn fn = std::exchange(*pending, nullptr)) fn(std::move(path));
  };
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result == QDialog::Accepted && !files.isEmpty()) {
      rememberFolderOf(files.first());
      answer(files.first().toStdString());
    } else {
      answer(std::nullopt);
    }
  });
  // Closing the parent window deletes an open dialog without finishing it.
  QObject::connect(dialog, &QObject::destroyed, [answer] { answer(std::nullopt); });
  dialog->open();
}

}  // namespace

QtFileChooser::QtFileChooser(QWidget* parent, QString startFolder)
    : parent_(parent),
      startFolder_(startFolder.isEmpty() ? defaultFolder() : std::move(startFolder)) {}

QFileDialog* QtFileChooser::makeDialog(const std::string& title) const {
  auto* dialog = new QFileDialog(parent_.data());  // owned by the parent, or deleted on finish
  if (!title.empty()) dialog->setWindowTitle(QString::fromStdString(title));
  // The folder last used, so a LOAD finds what the last SAVE wrote.
  const QString last = lastFolder();
  dialog->setDirectory(last.isEmpty() ? startFolder_ : last);
  return dialog;
}

void QtFileChooser::chooseSaveFile(const std::string& title, const std::string& suggestedName,
                                   ChosenPathFn done) {
  QFileDialog* dialog = makeDialog(title);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  const QString suggested = QString::fromStdString(suggestedName);
  const QString suffix = QFileInfo(suggested).suffix();
  if (suffix == QStringLiteral("txt")) {
    dialog->setNameFilters({configFilter(), allFilesFilter()});
    dialog->setDefaultSuffix(suffix);
  } else if (!suffix.isEmpty()) {
    dialog->setNameFilters(
        {QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix), allFilesFilter()});
    dialog->setDefaultSuffix(suffix);
  }
  dialog->selectFile(suggested);
  openDialog(dialog, std::move(done));
}

void QtFileChooser::chooseOpenFile(const std::string& title, ChosenPathFn done) {
  QFileDialog* dialog = makeDialog(title);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters({configFilter(), allFilesFilter()});
  openDialog(dialog, std::move(done));
}

}  // namespace ixa
