#pragma once
// "Plan filters…": the installer types or picks, per input, the channels that input brings in
// ("21, 25-27, 34>40") and switches DAB on or off; the page redraws the planner's proposal at each
// key (the filter map of the planned device, the filters as their panels read, the warnings) and
// Apply hands the plan back to the device screen, which applies it as one undo step.
//
// The page plans on a copy of the model it was opened with; a line the planner cannot read
// shows why beside it and keeps Apply off.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "planner/filter_planner.h"
#include "ui/navigation/page.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ixa {
class Channel_Plans;
class PlanChannels;
struct OrvDeviceDsp;
}  // namespace ixa

namespace ixa::ui {

class ChannelListField;
class FilterMapWidget;

class PlanFiltersPage final : public Page {
  Q_OBJECT
 public:
  using Apply = std::function<void(const FilterPlan& plan)>;

  // `device` is the shown model (copied); `plans` its channel plans. `apply` runs once, on Apply.
  PlanFiltersPage(const OrvDeviceDsp& device, std::shared_ptr<const Channel_Plans> plans,
                  const RouteArgs& args, Navigator& navigator, Apply apply);
  ~PlanFiltersPage() override;

  // The field of input `input` (its id), when the input takes a request.
  QLineEdit* field(std::int64_t input) const;
  QCheckBox* dabSwitch() const { return dab_; }
  QAction* applyAction() const { return apply_; }
  // The plan of what is typed now.
  const FilterPlan& plan() const { return plan_; }
  FilterMapWidget* filterMap() const { return map_; }

 private:
  struct Line {
    std::int64_t input = 0;
    ChannelListField* field = nullptr;
    QLabel* error = nullptr;
  };

  void replan();
  void showPlan(bool readable);

  std::shared_ptr<OrvDeviceDsp> base_;     // the model the page opened with, plans attached
  std::shared_ptr<OrvDeviceDsp> planned_;  // base_ with the plan applied, drawn by the map
  std::unique_ptr<PlanChannels> channels_;
  Apply onApply_;
  FilterPlan plan_;
  std::vector<Line> lines_;
  QCheckBox* dab_ = nullptr;
  FilterMapWidget* map_ = nullptr;
  QLabel* filters_ = nullptr;
  QLabel* warnings_ = nullptr;
  QPushButton* applyButton_ = nullptr;
  QAction* apply_ = nullptr;
};

}  // namespace ixa::ui
