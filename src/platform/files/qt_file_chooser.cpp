#include "platform/files/qt_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <memory>
#include <utility>

namespace ixa {
namespace {

QString defaultFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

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
  dialog->setDirectory(startFolder_);
  return dialog;
}

void QtFileChooser::chooseSaveFile(const std::string& title, const std::string& suggestedName,
                                   ChosenPathFn done) {
  QFileDialog* dialog = makeDialog(title);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->selectFile(QString::fromStdString(suggestedName));
  openDialog(dialog, std::move(done));
}

void QtFileChooser::chooseOpenFile(const std::string& title, ChosenPathFn done) {
  QFileDialog* dialog = makeDialog(title);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  openDialog(dialog, std::move(done));
}

}  // namespace ixa
