/*
 * Fits the wanted channels into the device's filter slots and reports what it could not serve. A
 * planner object runs once, in a fixed order: DAB is settled first because it changes the limits
 * of other inputs, then outputs are claimed, neighbouring channels form spans, spans are joined
 * while slots are short, and the spans are cut into filters. Filters in excess are dropped before
 * the rest go into a copy of the slot list. The passes share the claim map, the spans and the
 * warning lists, so none can move. Writing the plan to the device is a separate call.
 */
#include "planner/filter_planner.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "codec/device_plan.h"
#include "editor/dab_flags.h"
#include "i18n/strings.h"
#include "i18n/text_args.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"
#include "utils/layout_kind.h"

namespace ixa {
namespace {

using Kind = PlanWarning::Kind;

// How the device passes DAB.
enum class DabRoute {
  None,      // it cannot
  Switch,    // an input's DAB switch (and, on second-generation devices, the slots kept for DAB)
  Reserved,  // the slots kept for DAB, on the first VHF or VHF/UHF input
  Slot,      // an ordinary one-channel filter on that input
};

// Adjacent wanted channels of one input, passed unconverted; after a join it also holds the
// unwanted channels between its former parts.
struct Span {
  std::int64_t input = 0;
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  std::vector<std::int64_t> unwanted;
};

// A filter that has no slot yet. It passes bandIndex + 1 channels starting at `in`, so 0 means one
// channel; `span` stays -1 for converted channels and for DAB.
struct Candidate {
  std::int64_t input = 0;
  std::int64_t in = 0;
  std::int64_t out = 0;
  std::int64_t bandIndex = 0;
  bool dab = false;
  std::vector<WantedChannel> serves;  // the wanted channels the filter passes
  std::int64_t span = -1;             // the span it was cut from
};

// Rounds up, for a not negative and b above 0: 5 channels at width 4 give (5 + 3) / 4 = 2.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// Each adjustment carries its own neutral value, which need not be the number 0.
void resetFlags(Slot& slot) {
  if (!slot.flags) return;
  slot.flags->bwshift.value = slot.flags->bwshift.zero;
  slot.flags->fshift.value = slot.flags->fshift.zero;
  slot.flags->levshift.value = slot.flags->levshift.zero;
}

class Planner {
 public:
  // Holds references to the device, the request and the plan, so all three must outlive the
  // planner.
  Planner(const OrvDeviceDsp& device, const ChannelRequest& request, const Plan& plan)
      : device_(device), request_(request), plan_(plan), names_(plan), dab_(plan.dab.index) {
    // The number of available bands is taken as the widest filter in channels. It is held at 1 or
    // more because cost() divides by it and cutFilters() advances by it.
    width_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(device.slotAvailableBands.size()));
    // A second-generation device on layout version 3 reads every slot back one channel wide.
    if (layoutKindNamed(device.cfgversion) == LayoutKind::V3 && device.newLib.support) width_ = 1;
    for (std::size_t i = 0; i < device.slots.size(); ++i) {
      // Without newLib support no slot is set aside, and every slot may take any filter.
      if (device.newLib.support && isReservedDabSlot(device, static_cast<std::int64_t>(i)))
        reserved_.push_back(i);
      else
        ordinary_.push_back(i);
    }
    for (const Input& input : device.inputs) {
      if (input.support && input.switchdab && input.switchdab->support) {
        switchInput_ = input.id;
        break;
      }
    }
    carrier_ = dabCarrierInput(device);
    // The first match wins: a switch comes before reserved slots, and a newLib device with neither
    // gets no DAB, whatever supportDAB says.
    if (switchInput_)
      route_ = DabRoute::Switch;
    else if (device.newLib.support)
      route_ = reserved_.empty() ? DabRoute::None : DabRoute::Reserved;
    else if (device.supportDAB)
      route_ = DabRoute::Slot;
  }

  FilterPlan run() {
    decideDab();
    claimChannels();
    buildSpans();
    joinSpans();
    std::vector<Candidate> filters = cutFilters();
    dropWhatDoesNotFit(filters);
    passedUnwantedWarnings(filters);
    return assign(filters);
  }

 private:
  const Input& input(std::int64_t id) const {
    return device_.inputs.at(static_cast<std::size_t>(id));
  }

  std::string channelText(const WantedChannel& c) const {
    return names_.label(c.in) + (c.converted() ? ">" + names_.label(c.out) : "");
  }

  // Records the refusal and returns, so one run reports all the problems of a request together.
  // `other` is the input already holding the output, or -1.
  void refuse(Kind kind, std::int64_t in, const WantedChannel& c, const std::string& why,
              std::int64_t other = -1) {
    PlanWarning w;
    w.kind = kind;
    w.input = in;
    w.channel = c;
    w.other = other;
    w.text = withArgs(t().plan_refused(), {input(in).name, channelText(c), why});
    refusals_.push_back(std::move(w));
  }

  // First pass: DAB, which decides the switch and with it the other inputs' limits.
  void decideDab() {
    for (const InputWant& want : request_.inputs) {
      for (const WantedChannel& c : want.channels) {
        if (c.in != dab_) continue;
        if (c.out != dab_) {
          refuse(Kind::DabConverted, want.input, c, t().plan_dab_converted());
        } else if (route_ == DabRoute::None || !carrier_) {
          refuse(Kind::DabUnavailable, want.input, c, withArgs(t().plan_no_dab(), {device_.name}));
        } else if (want.input != *carrier_) {
          refuse(Kind::DabOnOtherInput, want.input, c,
                 withArgs(t().plan_dab_other_input(), {input(*carrier_).name}));
        } else {
          dabOn_ = true;
        }
      }
    }
    // Stays false on the other routes even with DAB on, so only a real switch narrows VHF/UHF
    // inputs and raises the lowest output for conversions to the first UHF channel.
    dabSwitch_ = route_ == DabRoute::Switch ? dabOn_ : false;
    // On this route DAB needs an ordinary slot and has to compete for it, so it becomes a filter
    // that needed() counts. The other routes take no ordinary slot for it.
    if (dabOn_ && route_ == DabRoute::Slot) {
      Candidate f;
      f.input = *carrier_;
      f.in = f.out = dab_;
      f.dab = true;
      f.serves = {{dab_, dab_}};
      dabFilter_ = f;
    }
  }

  // Second pass: every other channel, checked against its input and claiming its output.
  void claimChannels() {
    // Inputs are visited in request order, so when two want the same output channel the earlier
    // one keeps it.
    for (const InputWant& want : request_.inputs) {
      const Input& in = input(want.input);
      const auto minStart =
          static_cast<std::int64_t>(Slot::getMinChannels(plan_, in.type, dabSwitch_));
      const auto maxStart = static_cast<std::int64_t>(Slot::getMaxChannels(plan_, in.type));
      // A VHF input gets its own top channel as limit, which makes the LTE refusal below
      // unreachable for it.
      const std::int64_t lte =
          in.type == InputType::VHF ? maxStart : lteChannelLimit(plan_, in.lte.value, device_.type);
      // The ordinary channels the input takes, for the message (the DAB position is not one).
      std::int64_t shownHi = std::min(maxStart, lte);
      if (shownHi == dab_) --shownHi;
      const std::string range = names_.label(minStart) + "-" + names_.label(shownHi);
      // The tests run from the most basic reason to the most specific, and only the first that
      // applies is reported for a channel.
      for (const WantedChannel& c : want.channels) {
        if (c.in == dab_) continue;
        if (c.out == dab_) {
          refuse(Kind::OutputNotUsable, want.input, c, t().plan_output_dab());
        } else if (in.type == InputType::BAND) {
          refuse(Kind::OutsideInput, want.input, c, t().plan_input_only_dab());
        } else if (c.in < minStart || c.in > maxStart) {
          const bool dabNarrows = dabSwitch_ && in.type == InputType::VHFUHF;
          refuse(Kind::OutsideInput, want.input, c,
                 withArgs(dabNarrows ? t().plan_outside_input_dab() : t().plan_outside_input(),
                          {range}));
        } else if (c.in > lte) {
          const auto& choices = device_.extras.lte.availables;
          // The LTE value is an index into the list of names; outside that list the message falls
          // back to the channel alone.
          const bool named =
              in.lte.value >= 0 && in.lte.value < static_cast<std::int64_t>(choices.size());
          refuse(
              Kind::BeyondLte, want.input, c,
              named ? withArgs(t().plan_beyond_lte_named(),
                               {names_.label(lte), choices[static_cast<std::size_t>(in.lte.value)]})
                    : withArgs(t().plan_beyond_lte(), {names_.label(lte)}));
        } else if (c.converted() && (c.out < (dabSwitch_ ? plan_.uhf.lower : plan_.vhf.lower) ||
                                     c.out > plan_.uhf.upper)) {
          const bool dabNarrows = dabSwitch_ && c.out < plan_.uhf.lower;
          refuse(Kind::OutputNotUsable, want.input, c,
                 withArgs(dabNarrows ? t().plan_output_unusable_dab() : t().plan_output_unusable(),
                          {names_.label(c.out)}));
        } else if (dabOn_ && c.out < dab_) {
          // Holds for all routes and compares the output, so a channel converted to below the DAB
          // position is refused too.
          refuse(Kind::VhfUnderDab, want.input, c, t().plan_vhf_under_dab());
        } else if (const auto holder = claimed_.find(c.out); holder != claimed_.end()) {
          refuse(
              Kind::OutputTaken, want.input, c,
              withArgs(t().plan_output_taken(), {names_.label(c.out), input(holder->second).name}),
              holder->second);
        } else {
          // The output is claimed only after all checks have passed, so a refused channel does not
          // block it for a later input.
          claimed_[c.out] = want.input;
          served_.push_back({want.input, c});
        }
      }
    }
  }

  // Channels 21, 22 and 24 of one input give the spans 21-22 and 24-24. A converted channel
  // interrupts nothing but never joins a span; it gets a one-channel filter of its own.
  void buildSpans() {
    for (const auto& [id, c] : served_) {
      if (c.converted()) {
        Candidate f;
        f.input = id;
        f.in = c.in;
        f.out = c.out;
        f.serves = {c};
        singles_.push_back(f);
        continue;
      }
      // Served channels come per input in ascending order; the DAB position is never one.
      if (!spans_.empty() && spans_.back().input == id && spans_.back().hi + 1 == c.in &&
          c.in - 1 != dab_) {
        spans_.back().hi = c.in;
      } else {
        spans_.push_back({id, c.in, c.in, {}});
      }
    }
  }

  std::int64_t cost(std::int64_t lo, std::int64_t hi) const { return ceilDiv(hi - lo + 1, width_); }

  // Counts ordinary slots only; the slots reserved for DAB are outside this sum.
  std::int64_t needed() const {
    std::int64_t n = static_cast<std::int64_t>(singles_.size()) + (dabFilter_ ? 1 : 0);
    for (const Span& s : spans_) n += cost(s.lo, s.hi);
    return n;
  }

  // Joins neighbouring spans of one input, fewest unwanted channels between them first, while
  // the filters outnumber the free slots and a join saves a filter.
  void joinSpans() {
    const auto freeSlots = static_cast<std::int64_t>(ordinary_.size());
    std::int64_t need = needed();
    while (need > freeSlots) {
      std::optional<std::size_t> best;
      std::int64_t bestGap = 0;
      for (std::size_t k = 0; k + 1 < spans_.size(); ++k) {
        const Span& a = spans_[k];
        const Span& b = spans_[k + 1];
        if (a.input != b.input) continue;
        // At width 4, 21-22 and 24 cost 1 + 1 apart and 1 joined, so joining pays. 21-24 and 26
        // cost 2 either way and are left apart. At width 1 no join can save anything.
        if (cost(a.lo, a.hi) + cost(b.lo, b.hi) <= cost(a.lo, b.hi)) continue;
        bool open = true;
        // The joined filter would pass the channels in between as well, so none may be the DAB
        // position or an output that is already claimed, by whichever input.
        for (std::int64_t ch = a.hi + 1; ch < b.lo && open; ++ch)
          open = ch != dab_ && !claimed_.contains(ch);
        if (!open) continue;
        const std::int64_t gap = b.lo - a.hi - 1;
        // The strict comparison keeps the earliest pair when gaps are equal, so the same request
        // gives the same plan.
        if (!best || gap < bestGap) {
          best = k;
          bestGap = gap;
        }
      }
      if (!best) break;
      Span& a = spans_[*best];
      const Span b = spans_[*best + 1];
      for (std::int64_t ch = a.hi + 1; ch < b.lo; ++ch) {
        a.unwanted.push_back(ch);
        // Claiming the gap stops a later join on another input from passing the same channel.
        claimed_[ch] = a.input;
      }
      a.unwanted.insert(a.unwanted.end(), b.unwanted.begin(), b.unwanted.end());
      a.hi = b.hi;
      spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(*best) + 1);
      // One less is exact: a rounded-up quotient of a sum is at most one below the sum of the
      // rounded-up parts, and the test above already required a saving.
      --need;
    }
  }

  // Each span cut into the widest filters from its lowest channel, then the converted channels
  // and DAB, all in input order and channel order.
  std::vector<Candidate> cutFilters() const {
    std::vector<Candidate> filters = singles_;
    if (dabFilter_) filters.push_back(*dabFilter_);
    for (std::size_t k = 0; k < spans_.size(); ++k) {
      const Span& s = spans_[k];
      for (std::int64_t lo = s.lo; lo <= s.hi; lo += width_) {
        Candidate f;
        f.input = s.input;
        f.in = f.out = lo;
        // With width 4, a span 21-26 gives a filter at 21 with bandIndex 3 and one at 25 with
        // bandIndex min(4, 2) - 1 = 1.
        f.bandIndex = std::min(width_, s.hi - lo + 1) - 1;
        // This is a position in spans_, so that list must not change once the filters are cut.
        f.span = static_cast<std::int64_t>(k);
        for (std::int64_t ch = lo; ch <= lo + f.bandIndex; ++ch) {
          // Unwanted channels stay out of `serves`, so dropping the filter does not report
          // channels nobody asked for.
          if (std::find(s.unwanted.begin(), s.unwanted.end(), ch) == s.unwanted.end())
            f.serves.push_back({ch, ch});
        }
        filters.push_back(std::move(f));
      }
    }
    // The order also sets priorities: filters at the end, on the highest input and channel, are
    // the first to be dropped.
    std::sort(filters.begin(), filters.end(), [](const Candidate& a, const Candidate& b) {
      return std::tie(a.input, a.in, a.out) < std::tie(b.input, b.in, b.out);
    });
    return filters;
  }

  // Leaves out the last filters (DAB stays) when the free slots still do not hold them all.
  void dropWhatDoesNotFit(std::vector<Candidate>& filters) {
    const std::size_t freeSlots = ordinary_.size();
    const std::string why = t().plan_no_slot();
    while (filters.size() > freeSlots) {
      auto last = filters.end() - 1;
      // DAB is passed over in favour of the filter before it, and goes only when it is the last
      // one left.
      if (last->dab && last != filters.begin()) --last;
      for (const WantedChannel& c : last->serves) refuse(Kind::NoSlotLeft, last->input, c, why);
      if (last->dab) {
        dabOn_ = false;  // no slot at all: nothing carries DAB
        dabSwitch_ = false;
      }
      filters.erase(last);
    }
  }

  // Runs after the dropping, so channels of a filter that was left out are not reported.
  // Collecting by span gives one warning per joined span, however many filters it was cut into.
  void passedUnwantedWarnings(const std::vector<Candidate>& filters) {
    std::map<std::int64_t, std::vector<std::int64_t>> passed;  // span -> unwanted channels kept
    for (const Candidate& f : filters) {
      if (f.span < 0) continue;
      const Span& s = spans_[static_cast<std::size_t>(f.span)];
      for (const std::int64_t ch : s.unwanted) {
        if (ch >= f.in && ch <= f.in + f.bandIndex) passed[f.span].push_back(ch);
      }
    }
    for (const auto& [k, channels] : passed) {
      const Span& s = spans_[static_cast<std::size_t>(k)];
      std::string list;
      for (const std::int64_t ch : channels) list += (list.empty() ? "" : ", ") + names_.label(ch);
      PlanWarning w;
      w.kind = Kind::PassedUnwanted;
      w.input = s.input;
      w.unwanted = channels;
      w.text = withArgs(channels.size() == 1 ? t().plan_passed_one() : t().plan_passed_many(),
                        {input(s.input).name, list, names_.label(s.lo) + "-" + names_.label(s.hi)});
      joins_.push_back(std::move(w));
    }
  }

  FilterPlan assign(const std::vector<Candidate>& filters) {
    FilterPlan out;
    // Starting from the device's own slots keeps every slot field that is not set below.
    out.slots = device_.slots;
    out.dabOn = dabOn_;
    // Filled in even when DAB is off, so that applying the plan also turns the switch off.
    if (switchInput_) out.dabSwitchInput = switchInput_;

    // Fine adjustments follow a filter that was already set, wherever it now lands.
    std::vector<bool> flagsTaken(device_.slots.size(), false);
    // Searches the device's old slots, since those in `out` are being overwritten. An old slot is
    // used once, so two equal old slots are not both matched through the first.
    const auto previousFlags = [&](const Candidate& f) -> const Slot* {
      for (std::size_t i = 0; i < device_.slots.size(); ++i) {
        const Slot& s = device_.slots[i];
        if (!flagsTaken[i] && s.enable && s.inNum == f.input && s.inIndex == f.in &&
            s.outIndex == f.out && s.bandIndex == f.bandIndex) {
          flagsTaken[i] = true;
          return &s;
        }
      }
      return nullptr;
    };

    std::size_t next = 0;
    for (const std::size_t position : ordinary_) {
      Slot& slot = out.slots[position];
      if (next == filters.size()) {
        // A slot that was already off keeps its adjustments; only one being freed now is reset.
        if (slot.enable) resetFlags(slot);
        slot.enable = false;
        continue;
      }
      const Candidate& f = filters[next++];
      // Has to be worked out before the fields below are overwritten.
      const bool same = slot.enable && slot.inNum == f.input && slot.inIndex == f.in &&
                        slot.outIndex == f.out && slot.bandIndex == f.bandIndex;
      if (const Slot* before = previousFlags(f)) {
        if (before->flags && slot.flags) slot.flags = before->flags;
      } else if (!same) {
        resetFlags(slot);
      }
      slot.enable = true;
      slot.inNum = f.input;
      slot.inIndex = f.in;
      slot.outIndex = f.out;
      slot.bandIndex = f.bandIndex;
      out.filters.push_back(
          {f.input, f.in, f.out, f.bandIndex, static_cast<std::int64_t>(position), f.dab});
    }

    // The slots kept for DAB carry DAB or nothing.
    const bool reservedCarry = dabOn_ && (route_ == DabRoute::Reserved ||
                                          (route_ == DabRoute::Switch && device_.newLib.support));
    for (const std::size_t position : reserved_) {
      Slot& slot = out.slots[position];
      if (!reservedCarry) {
        slot.enable = false;
        continue;
      }
      slot.enable = true;
      // With a switch the device itself names the input for these slots; otherwise it is the
      // carrier, which is present because DAB is accepted only when there is one.
      slot.inNum = route_ == DabRoute::Switch ? device_.newLib.inWithDab : *carrier_;
      slot.inIndex = slot.outIndex = dab_;
      slot.bandIndex = 0;
      out.filters.push_back({slot.inNum, dab_, dab_, 0, static_cast<std::int64_t>(position), true});
    }
    // The reserved slots were added after the ordinary ones, so the list has to be put back in
    // slot order.
    std::sort(out.filters.begin(), out.filters.end(),
              [](const PlannedFilter& a, const PlannedFilter& b) { return a.slot < b.slot; });
    // Overlap marks copied from the device belong to the old arrangement; applyFilterPlan runs the
    // overlap check on the new one.
    for (Slot& slot : out.slots) slot.overlap.reset();

    // Refusals were gathered by several passes; sorting brings those of one input together, with
    // the notes about joined spans following them all.
    std::stable_sort(refusals_.begin(), refusals_.end(),
                     [](const PlanWarning& a, const PlanWarning& b) {
                       return std::tie(a.input, a.channel) < std::tie(b.input, b.channel);
                     });
    out.warnings = refusals_;
    out.warnings.insert(out.warnings.end(), joins_.begin(), joins_.end());
    return out;
  }

  const OrvDeviceDsp& device_;
  const ChannelRequest& request_;
  const Plan& plan_;
  PlanChannels names_;
  std::int64_t dab_;
  std::int64_t width_ = 1;
  std::vector<std::size_t> ordinary_;  // slots that may take any filter
  std::vector<std::size_t> reserved_;  // slots kept for DAB
  std::optional<std::int64_t> switchInput_;
  std::optional<std::int64_t> carrier_;
  DabRoute route_ = DabRoute::None;
  // Set when DAB is accepted, but not final until dropWhatDoesNotFit() has run, which can clear
  // it.
  bool dabOn_ = false;
  bool dabSwitch_ = false;
  std::optional<Candidate> dabFilter_;
  std::map<std::int64_t, std::int64_t> claimed_;  // output channel -> input passing it
  // Input id and accepted channel, DAB excluded, in request order; buildSpans() depends on that
  // order.
  std::vector<std::pair<std::int64_t, WantedChannel>> served_;
  std::vector<Span> spans_;
  // Converted channels, one filter each.
  std::vector<Candidate> singles_;
  std::vector<PlanWarning> refusals_;
  std::vector<PlanWarning> joins_;
};

}  // namespace

bool FilterPlan::complete() const {
  // Warnings as such do not make a plan incomplete; only one whose servesNothing() is true does.
  return std::none_of(warnings.begin(), warnings.end(),
                      [](const PlanWarning& w) { return w.servesNothing(); });
}

FilterPlan planFilters(const OrvDeviceDsp& device, const ChannelRequest& request) {
  const Plan* plan = currentPlan(device);
  if (plan == nullptr) throw std::invalid_argument("planFilters needs the channel plans attached");
  // Input ids are used as positions in the device's list, so they are checked here before the
  // planner looks anything up with them.
  for (const InputWant& want : request.inputs) {
    if (want.input < 0 || want.input >= static_cast<std::int64_t>(device.inputs.size()))
      throw std::invalid_argument("the request names input " + std::to_string(want.input) +
                                  ", which the device does not have");
  }
  return Planner(device, request, *plan).run();
}

void applyFilterPlan(OrvDeviceDsp& device, const FilterPlan& plan) {
  // Slots are replaced as a whole and by position, so the counts have to agree.
  if (plan.slots.size() != device.slots.size())
    throw std::invalid_argument("the plan was made for another slot list");
  device.slots = plan.slots;
  if (plan.dabSwitchInput) {
    Input& input = device.inputs.at(static_cast<std::size_t>(*plan.dabSwitchInput));
    // The switch follows the plan both ways: a plan without DAB turns it off.
    if (input.switchdab) input.switchdab->value = plan.dabOn;
  }
  // Comes last, so that it sees the new slots and the new switch setting together.
  device.checkSlotsOverlap();
}

}  // namespace ixa
