#include "ui/main_window.h"

#include <QLabel>

namespace ixa::ui {

MainWindow::MainWindow(const CustomDefaults& flavor, QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QString::fromStdString(flavor.title));
  auto* placeholder = new QLabel(QString::fromStdString(flavor.title), this);
  placeholder->setAlignment(Qt::AlignCenter);
  setCentralWidget(placeholder);
  resize(480, 800);
}

}  // namespace ixa::ui
