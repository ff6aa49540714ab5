#include "ui/main_window.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "utils/asset_root.h"

namespace ixa::ui {

MainWindow::MainWindow(const CustomDefaults& flavor, QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QString::fromStdString(flavor.title));

  // Until the root view arrives: the flavour's logo and title on its primary colour.
  auto* central = new QWidget(this);
  central->setAutoFillBackground(true);
  QPalette palette = central->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(flavor.colorPrimary));
  palette.setColor(QPalette::WindowText, QColor::fromRgba(flavor.colorText));
  central->setPalette(palette);

  auto* layout = new QVBoxLayout(central);
  layout->addStretch();
  auto* logo = new QLabel(central);
  const QPixmap picture(QString::fromStdString(assetPath(flavor.assetLogo).string()));
  if (picture.isNull()) {
    // The logo carries the title; without it the title stands alone.
    logo->setText(QString::fromStdString(flavor.title));
    QFont font = logo->font();
    font.setPointSize(20);
    font.setBold(true);
    logo->setFont(font);
  } else {
    logo->setPixmap(picture.scaledToWidth(240, Qt::SmoothTransformation));
  }
  logo->setObjectName("flavourLogo");
  logo->setAlignment(Qt::AlignCenter);
  layout->addWidget(logo);
  layout->addStretch();
  setCentralWidget(central);
  resize(480, 800);
}

}  // namespace ixa::ui
