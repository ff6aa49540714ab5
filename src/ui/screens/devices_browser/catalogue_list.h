#pragma once
// One tab page of the catalogue: the devices of one category as cards, each with its leading
// icon, its name and (for USB devices) its attach mark. Arrow keys move between cards; Enter,
// a click or a tap opens the device.
#include <QListWidget>
#include <vector>

#include "devices_browser/catalogue_pages.h"

namespace ixa::ui {

class CatalogueList final : public QListWidget {
  Q_OBJECT
 public:
  CatalogueList(const std::vector<CatalogueRow>& rows, const QColor& cardColor,
                QWidget* parent = nullptr);

  const CatalogueRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

 Q_SIGNALS:
  void deviceChosen(const ixa::OrvDevice& device);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::vector<CatalogueRow> rows_;
};

}  // namespace ixa::ui
