#pragma once
// The small dialog before a report is exported or printed: Site, Installer, Customer and Notes,
// filled with the values given last time (QSettings); OK stores them for next time. Any field may
// stay empty: the report then leaves it out.
#include <QDialog>

#include "report/installation_report.h"

class QLineEdit;
class QPlainTextEdit;

namespace ixa::ui {

class ReportFieldsDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit ReportFieldsDialog(QWidget* parent = nullptr);

  ReportFields fields() const;
  void accept() override;

 private:
  QLineEdit* site_ = nullptr;
  QLineEdit* installer_ = nullptr;
  QLineEdit* customer_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
};

}  // namespace ixa::ui
