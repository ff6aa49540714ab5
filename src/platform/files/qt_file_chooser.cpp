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

// The last folder of each kind of file: configurations (LOAD, SAVE, compare) and reports.
constexpr char kConfigFolderKey[] = "files/lastFolder";
constexpr char kOtherFolderKey[] = "files/lastFolder_%1";

constexpr char kSettingsName[] = "ixa-usb";

QString defaultFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

bool isConfigSuffix(const QString& suffix) {
  return suffix.isEmpty() || suffix == QStringLiteral("ixa") || suffix == QStringLiteral("txt");
}

// Where the folder of a kind of file (named by its suffix) is kept.
QString folderKey(const QString& suffix) {
  return isConfigSuffix(suffix) ? QString::fromLatin1(kConfigFolderKey)
                                : QString::fromLatin1(kOtherFolderKey).arg(suffix);
}

// The folder of the last file of this kind chosen, while it still exists.
QString lastFolder(const QString& suffix) {
  const QString folder =
      QSettings(kSettingsName, kSettingsName).value(folderKey(suffix)).toString();
  return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void rememberFolderOf(const QString& path, const QString& suffix) {
  QSettings(kSettingsName, kSettingsName)
      .setValue(folderKey(suffix), QFileInfo(path).absolutePath());
}

QString configFilter() {
  return QString::fromStdString(t().configfiles()) + QStringLiteral(" (*.ixa *.txt)");
}

QString allFilesFilter() { return QString::fromStdString(t().allfiles()) + QStringLiteral(" (*)"); }

// Opens the dialog and routes its single answer to `done`.
void openDialog(QFileDialog* dialog, const QString& suffix, ChosenPathFn done) {
  auto pending = std::make_shared<ChosenPathFn>(std::move(done));
  const auto answer = [pending](std::optional<std::string> path) {
    if (ChosenPathFn fn = std::exchange(*pending, nullptr)) fn(std::move(path));
  };
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer, suffix](int result) {
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result == QDialog::Accepted && !files.isEmpty()) {
      rememberFolderOf(files.first(), suffix);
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

QFileDialog* QtFileChooser::makeDialog(const std::string& title, const QString& suffix) const {
  auto* dialog = new QFileDialog(parent_.data());  // owned by the parent, or deleted on finish
  if (!title.empty()) dialog->setWindowTitle(QString::fromStdString(title));
  // The folder last used for this kind of file, so a LOAD finds what the last SAVE wrote.
  const QString last = lastFolder(suffix);
  dialog->setDirectory(last.isEmpty() ? startFolder_ : last);
  return dialog;
}

void QtFileChooser::chooseSaveFile(const std::string& title, const std::string& suggestedName,
                                   ChosenPathFn done) {
  const QString suggested = QString::fromStdString(suggestedName);
  const QString suffix = QFileInfo(suggested).suffix();
  QFileDialog* dialog = makeDialog(title, suffix);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  if (isConfigSuffix(suffix) && !suffix.isEmpty()) {
    dialog->setNameFilters({configFilter(), allFilesFilter()});
    dialog->setDefaultSuffix(suffix);
  } else if (!suffix.isEmpty()) {
    dialog->setNameFilters(
        {QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix), allFilesFilter()});
    dialog->setDefaultSuffix(suffix);
  }
  // A full path (Save as of a shown file) opens its folder.
  dialog->selectFile(suggested);
  openDialog(dialog, suffix, std::move(done));
}

void QtFileChooser::chooseOpenFile(const std::string& title, ChosenPathFn done) {
  QFileDialog* dialog = makeDialog(title, {});
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters({configFilter(), allFilesFilter()});
  openDialog(dialog, {}, std::move(done));
}

}  // namespace ixa
