#pragma once
// Checks a device model given from outside (a model file) against the description of its model
// before it is encoded. The codec writes whatever the model holds; the screens only ever produce
// values inside the description's limits, and this check holds other sources to the same rules.
#include <string>
#include <vector>

namespace ixa {

struct OrvDeviceDsp;
class Channel_Plans;

// One line per offending field, naming it ("outputs[1].slope.value: 40 is outside 0..15"); empty
// when the model may be encoded. Limits are taken from `description`, never from the model, and
// only records whose function the description supports are range-checked. Checked: the number
// of inputs, outputs and slots; every supported value against its min..max; slot fine
// adjustments against theirs; the plan number against the plan list; and every slot in use
// against the model: a supported input, channel indices of the selected plan, a width choice of
// slotAvailableBands.
std::vector<std::string> checkModelAgainstDescription(const OrvDeviceDsp& model,
                                                      const OrvDeviceDsp& description,
                                                      const Channel_Plans& plans);

}  // namespace ixa
