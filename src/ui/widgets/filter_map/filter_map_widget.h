#pragma once
// The filter map on the device screen: every filter of the shown model on the frequency axis of
// its current plan, about 160 px high, above the editor's list. It can be folded to one line;
// the fold is remembered. refresh() rebuilds it from the model at once (the frame calls it after
// every change); a click or Enter on a filter asks for its editor (filterActivated).
#include <QWidget>
#include <cstdint>
#include <memory>

class QToolButton;

namespace ixa {
class Channel_Plans;
struct OrvDeviceDsp;
}  // namespace ixa

namespace ixa::ui {

class FilterMapCanvas;

class FilterMapWidget final : public QWidget {
  Q_OBJECT
 public:
  // Height of the unfolded map at scale 1.
  static constexpr int kHeight = 160;
  // Where the fold is remembered (QSettings).
  static constexpr const char* kFoldedSetting = "deviceScreen/filterMapFolded";

  // `plans` stands in for the device's attached plans when it has none.
  FilterMapWidget(std::shared_ptr<const OrvDeviceDsp> device,
                  std::shared_ptr<const Channel_Plans> plans, QWidget* parent = nullptr);

  void refresh();
  // Outlines the filters of `model` (a file being compared) over the shown ones; nothing: none.
  void setCompared(std::shared_ptr<const ixa::OrvDeviceDsp> model);
  bool folded() const { return folded_; }
  void setFolded(bool folded);
  FilterMapCanvas* canvas() const { return canvas_; }

 Q_SIGNALS:
  void filterActivated(std::int64_t slotId);
  // The map was folded (true) or unfolded, by its button or setFolded.
  void foldedChanged(bool folded);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A new language: the map's names and the fold button's texts follow.
  void changeEvent(QEvent* event) override;

 private:
  void applyFold();
  void placeButton();

  std::shared_ptr<const OrvDeviceDsp> device_;
  std::shared_ptr<const Channel_Plans> plans_;
  std::shared_ptr<const OrvDeviceDsp> compared_;
  FilterMapCanvas* canvas_ = nullptr;
  QToolButton* fold_ = nullptr;
  bool folded_ = false;
};

}  // namespace ixa::ui
