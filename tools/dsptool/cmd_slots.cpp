// dsptool slots ID [IMAGE] [--flavour ixausb|dummy]: the filter slots of model ID (decoded from
// IMAGE when given), one line each with its input, channels, frequencies, width and the
// overlap flag of checkSlotsOverlap, with the channel plans attached as the editors have them.
#include <charconv>
#include <iostream>

#include "command_registry.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace {

// The shortest text that reads back as the same number is used, so 177.5 stays "177.5" while 474
// comes out as "474" and gets ".0" added. A text with a point, an exponent ("e") or an "n" (inf,
// nan) is left as it is.
std::string formatMHz(double mhz) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mhz);
  std::string text(buf, ec == std::errc() ? end : buf);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

// "E21 474.0 MHz"; the DAB index stands for the whole band.
std::string channelText(const ixa::Plan& plan, const std::vector<ixa::LookUpTableElement>& table,
                        std::int64_t index) {
  // Tested before the bounds check, because the DAB index need not be a row of the table.
  if (index == plan.dab.index) {
    return "DAB " + formatMHz(plan.dab.values.at(0)) + "-" + formatMHz(plan.dab.values.at(1)) +
           " MHz";
  }
  // An index from a decoded image can lie outside the table; it is printed as a number, not used
  // for the lookup.
  if (index < 0 || index >= static_cast<std::int64_t>(table.size()))
    return "? (" + std::to_string(index) + ")";
  const ixa::LookUpTableElement& e = table[static_cast<std::size_t>(index)];
  return e.chName + " " + formatMHz(e.chFreq) + " MHz";
}

int runSlots(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  dsptool::selectFlavourOption(args);
  const auto [device, plans] = dsptool::loadShownConfiguration(args, id);
  // The plans must be attached before the overlap check, whose result the loop reads from
  // slot.overlap.
  device->setChannelPlans(plans);
  device->checkSlotsOverlap();

  const ixa::Plan& plan = plans->getPlan(device->extras.plans.value);
  const auto table = plan.buildLookUpTable();
  std::cout << "plan " << plan.name << '\n';
  for (const ixa::Slot& slot : device->slots) {
    // Both indexes are tested for below zero as well, since the cast to size_t would turn -1 into
    // a huge subscript.
    const bool known =
        slot.inNum >= 0 && slot.inNum < static_cast<std::int64_t>(device->inputs.size());
    const std::string input =
        known ? device->inputs[static_cast<std::size_t>(slot.inNum)].name : "?";
    const bool widthKnown =
        slot.bandIndex >= 0 &&
        slot.bandIndex < static_cast<std::int64_t>(device->slotAvailableBands.size());
    // bandIndex counts from 0: a value of 2 prints "3 channels" with the third entry of
    // slotAvailableBands as the Mux number.
    const std::string width =
        widthKnown ? std::to_string(slot.bandIndex + 1) + " channels (Mux " +
                         std::to_string(
                             device->slotAvailableBands[static_cast<std::size_t>(slot.bandIndex)]) +
                         ")"
                   : "? (bandIndex " + std::to_string(slot.bandIndex) + ")";
    // "on " carries a space to line up with "off". An overlap flag that was not set prints "no".
    std::cout << "slot " << slot.id + 1 << ": " << (slot.enable ? "on " : "off") << "  input "
              << slot.inNum << " " << input << "  in " << channelText(plan, table, slot.inIndex)
              << "  out " << channelText(plan, table, slot.outIndex) << "  width " << width
              << "  overlap " << (slot.overlap.value_or(false) ? "yes" : "no") << '\n';
  }
  return 0;
}

}  // namespace

// The limit on positional words is counted from this usage text: ID and IMAGE make 2. "--flavour"
// must stay in valueOptions, or the "|" in its value would switch that count off.
DSPTOOL_COMMAND("slots", {.usage = "ID [IMAGE] [--flavour ixausb|dummy]",
                          .valueOptions = {"--flavour"},
                          .run = runSlots});
