#pragma once
// What the summary panels of the editor frame show, read from the model at every build.
#include <vector>

#include "editor/panel_row.h"
#include "editor/slot_panel_content.h"

namespace ixa {

struct DabFlags;
struct Extras;
struct Info;
struct Input;
struct LookUpTableElement;
struct OrvDeviceDsp;
struct Output;
struct Plan;
struct Slot;

// InfoDspWidget: the release, serial and barcode rows, or the single line "Do a Read to get
// Infos" while nothing has been read (hw and fw both 0).
PanelContent infoPanel(const Info& info);
// InputDspWidget: DC, attenuation, DAB and threshold rows, each under its condition.
PanelContent inputPanel(const Input& input);
// OutputDspWidget: attenuation, slope and VHF attenuation rows; the plan line under the title.
PanelContent outputPanel(const Output& output, const OrvDeviceDsp& device);
// ExtrasDspWidget: plan, remote supply, LTE, threshold, fast AGC, monitor, filter shape and,
// when `flags` want it, DAB. The panel recomputes the shared flags at each of its builds
// (DeviceDspManagerState::refreshDabFlags) before calling this.
PanelContent extrasPanel(const Extras& extras, const OrvDeviceDsp& device, const DabFlags& flags);
// SlotDspWidget.
SlotPanelContent slotPanel(const Slot& slot, const OrvDeviceDsp& device, const Plan& plan,
                           const std::vector<LookUpTableElement>& table);

}  // namespace ixa
