#include "platform/files/qt_file_chooser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace ixa {
namespace {

using Answers = std::vector<std::optional<std::string>>;

class QtFileChooserTest : public ::testing::Test {
 protected:
  QtFileChooserTest() : parent(std::make_unique<QWidget>()), chooser(parent.get(), folder.path()) {}

  ChosenPathFn record() {
    return [this](std::optional<std::string> path) { answers.push_back(std::move(path)); };
  }
  QFileDialog* openDialog() const { return parent->findChild<QFileDialog*>(); }
  static void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir folder;
  std::unique_ptr<QWidget> parent;
  QtFileChooser chooser;
  Answers answers;
};

TEST_F(QtFileChooserTest, SaveChooserOffersTheSuggestedNameWithoutBlockingAndAnswersThePath) {
  chooser.chooseSaveFile("Please select an output file:", "AB_20240131.pdf", record());
  QPointer<QFileDialog> dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(answers.empty());  // returned while the dialog is still open
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_EQ(dialog->windowTitle(), "Please select an output file:");
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);

  static_cast<QDialog*>(dialog)->accept();  // accept() is protected in QFileDialog
  flushDeletes();
  EXPECT_EQ(answers, (Answers{folder.filePath("AB_20240131.pdf").toStdString()}));
  EXPECT_TRUE(dialog.isNull());
}

TEST_F(QtFileChooserTest, OpenChooserAnswersTheChosenExistingFile) {
  const QString existing = folder.filePath("saved.txt");
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  chooser.chooseOpenFile("", record());
  QFileDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  dialog->selectFile(existing);
  static_cast<QDialog*>(dialog)->accept();  // accept() is protected in QFileDialog
  EXPECT_EQ(answers, (Answers{existing.toStdString()}));
}

TEST_F(QtFileChooserTest, CancelAnswersNothingOnce) {
  const std::function<void()> cancels[] = {
      [this] {
        chooser.chooseSaveFile("t", "a.txt", record());
        openDialog()->reject();
      },
      [this] {
        chooser.chooseOpenFile("t", record());
        openDialog()->reject();
      },
  };
  for (const auto& cancel : cancels) {
    answers.clear();
    cancel();
    flushDeletes();  // the dialog's destruction must not answer a second time
    EXPECT_EQ(answers, (Answers{std::nullopt}));
    EXPECT_EQ(openDialog(), nullptr);
  }
}

TEST_F(QtFileChooserTest, ClosingTheParentWindowWhileTheDialogIsOpenAnswersNothingOnce) {
  chooser.chooseSaveFile("t", "a.txt", record());
  ASSERT_NE(openDialog(), nullptr);
  parent.reset();
  EXPECT_EQ(answers, (Answers{std::nullopt}));
}

}  // namespace
}  // namespace ixa
