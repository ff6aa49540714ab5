#pragma once
// The filter planner: turns the channels an installer wants (ChannelRequest) into filter slots
// the device can hold, under the rules the editors enforce.
//
// Rules (all from the device description and the current plan):
// - an input takes slots starting between getMinChannels (with the DAB switch as planned) and
//   getMaxChannels; a non-VHF input's filters end at or below its LTE limit (getNextCH's
//   maximum); widths are the choices of slotAvailableBands (bandIndex k spans k + 1 channels),
//   one channel only on a second-generation device on layout version 3, whose image keeps no
//   width;
// - a band never spans the DAB position and is never converted, so a converted run becomes one
//   one-channel filter per channel; outputs lie on the plan's channels, never on the DAB position,
//   and from the first UHF channel up while the DAB switch is on;
// - no two filters pass the same output channel; inputs claim outputs in their order, each
//   input's channels in channel order;
// - DAB comes in on the input with a DAB switch (the switch follows the request; on
//   second-generation devices the slots kept for DAB carry it), else through the slots kept for
//   DAB (newLib.slotdab) on the first VHF or VHF/UHF input, else, on models with supportDAB,
//   as a one-channel filter on that input; DAB takes the VHF outputs (the DAB band lies in VHF
//   band III), so while it is on VHF channels can only leave converted to UHF;
// - the slots kept for DAB never carry other filters.
//
// Result: adjacent wanted channels share the widest filters (fewest filters). When the filters
// outnumber the free slots, the runs of an input separated by the fewest unwanted channels are
// joined first (only joins that save a filter, never across an output another filter passes);
// what still does not fit is left out from the end (last input, highest channel). Every channel
// that cannot be served is named with the reason. Filters fill the free slots in input order and
// channel order; slots the plan does not use are disabled. A filter that was already set keeps
// its fine adjustments; other slots that change get their adjustments back to zero, as the slot
// editor does. Nothing else of the device changes. The same device and request always give the
// same plan.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/dsp_sub_models/dsp_slot.h"
#include "planner/channel_request.h"

namespace ixa {

struct OrvDeviceDsp;

struct PlannedFilter {
  std::int64_t input = 0;
  std::int64_t inIndex = 0;
  std::int64_t outIndex = 0;
  std::int64_t bandIndex = 0;
  std::int64_t slot = 0;  // position in the device's slot list
  bool dab = false;       // a filter passing the DAB band

  bool operator==(const PlannedFilter&) const = default;
};

struct PlanWarning {
  enum class Kind {
    PassedUnwanted,   // a joined filter passes channels nobody asked for
    OutsideInput,     // the input channel lies outside what the input can take
    BeyondLte,        // above the input's LTE limit
    OutputNotUsable,  // a conversion onto the DAB position or outside the usable outputs
    OutputTaken,      // another filter already passes that output channel
    DabUnavailable,   // the model cannot pass DAB
    DabOnOtherInput,  // DAB asked on an input that does not carry it
    DabConverted,     // the DAB band cannot be converted
    VhfUnderDab,      // a VHF output while DAB is on
    NoSlotLeft,       // the slots ran out
  };

  Kind kind = Kind::PassedUnwanted;
  std::int64_t input = 0;
  WantedChannel channel;               // the channel concerned (not for PassedUnwanted)
  std::vector<std::int64_t> unwanted;  // PassedUnwanted: the channels passed too
  std::int64_t other = -1;             // OutputTaken: the input passing it; PassedUnwanted: none
  std::string text;                    // one line for the installer

  bool servesNothing() const { return kind != Kind::PassedUnwanted; }
  bool operator==(const PlanWarning&) const = default;
};

struct FilterPlan {
  std::vector<Slot> slots;                     // the device's whole slot list as planned
  std::optional<std::int64_t> dabSwitchInput;  // the input whose DAB switch the plan sets
  bool dabOn = false;                          // DAB is passed
  std::vector<PlannedFilter> filters;          // enabled slots, in slot order
  std::vector<PlanWarning> warnings;           // channel order of the request, joins after

  // True when every wanted channel is passed.
  bool complete() const;
  bool operator==(const FilterPlan&) const = default;
};

// Plans `request` on `device`, whose channel plans must be attached (std::invalid_argument
// otherwise). The device is not changed. Warnings are worded in the current language (t()).
FilterPlan planFilters(const OrvDeviceDsp& device, const ChannelRequest& request);

// Puts the plan into the device: its slots, the DAB switch, then the overlap flags.
void applyFilterPlan(OrvDeviceDsp& device, const FilterPlan& plan);

}  // namespace ixa
