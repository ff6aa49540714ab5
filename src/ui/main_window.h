#pragma once
// The program's main window: titled with the flavour's title; the root view goes inside.
#include <QMainWindow>

#include "utils/global_var.h"

namespace ixa::ui {

class MainWindow final : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(const CustomDefaults& flavor, QWidget* parent = nullptr);
};

}  // namespace ixa::ui
