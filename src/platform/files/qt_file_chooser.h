#pragma once
// File choosers on QFileDialog. The dialog is opened without blocking (window-modal over the
// parent, application-modal without one) and answers from the event loop when it closes.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "services/open_file_chooser.h"
#include "services/save_file_chooser.h"

class QFileDialog;

namespace ixa {

// Guarantees: `done` is called exactly once per request: with the chosen path when the user
// accepts, with nothing when the user cancels or the dialog goes away unanswered (for example
// with its parent window).
class QtFileChooser final : public SaveFileChooser, public OpenFileChooser {
 public:
  // `startFolder` is the folder shown first; empty means the user's documents folder. Once a
  // file was chosen, its folder is shown first (kept in the settings, one folder for
  // configuration files and one for each other kind, by suffix). Configuration files are offered
  // through a "Configuration files (*.ixa *.txt)" filter.
  explicit QtFileChooser(QWidget* parent = nullptr, QString startFolder = {});

  void chooseSaveFile(const std::string& title, const std::string& suggestedName,
                      ChosenPathFn done) override;
  void chooseOpenFile(const std::string& title, ChosenPathFn done) override;

 private:
  QFileDialog* makeDialog(const std::string& title, const QString& suffix) const;

  QPointer<QWidget> parent_;
  QString startFolder_;
};

}  // namespace ixa
