/*
 * Compares the record counts of a model with those of a layout and reports the first array where
 * they differ. One RecordPairing is made for each array, and both the throwing check and the one
 * that returns a text walk that same list, so they agree on what a mismatch is. Outputs and slots
 * are compared by plain count, while inputs need a count of their own because some lie outside the
 * array.
 */
#include "codec/layout_records.h"

#include <algorithm>
#include <string_view>

#include "codec/codec_error.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"

namespace ixa {
namespace {

std::string str(std::int64_t v) { return std::to_string(v); }

std::int64_t countOf(std::size_t size) { return static_cast<std::int64_t>(size); }

// The inputs the array's records hold: all but those after the array that a single record
// (FM, DAB, AUX) holds. The first of the others after the array is where the cut begins.
RecordPairing inputPairing(const OrvDeviceDsp& model, const cfg_version& layout) {
  RecordPairing pairing{"inputs", "input", layout.inputs.nelements, 0, 0};
  std::vector<std::int64_t> held;
  for (const char* name : {"FM", "DAB", "AUX"}) held.push_back(model.getInputIndexFromName(name));
  std::optional<std::int64_t> firstUnheld;
  for (std::int64_t i = 0; i < countOf(model.inputs.size()); ++i) {
    // Only an input past the array can be left out; an FM input inside it still counts. With 4
    // records and 6 inputs, FM at 4 and an unheld one at 5, the model count is 5 and firstCut is
    // 5.
    const bool single = i >= pairing.layout && std::ranges::find(held, i) != held.end();
    if (single) continue;
    ++pairing.model;
    if (i >= pairing.layout && !firstUnheld) firstUnheld = i;
  }
  // With no unheld input past the array, the cut is the smaller count: 3 inputs on 4 records give
  // 3, the number of the first record without an input.
  pairing.firstCut = firstUnheld.value_or(std::min(pairing.model, pairing.layout));
  return pairing;
}

RecordPairing listPairing(const char* field, const char* record, std::int64_t layout,
                          std::size_t model) {
  // Records count from 0, so the smaller count is also the number of the first one without a
  // partner: 2 against 3 gives 2.
  return {field, record, layout, countOf(model), std::min(layout, countOf(model))};
}

}  // namespace

// Meant for a pairing that does not pair: equal counts would fall through to the second text.
std::string RecordPairing::problem() const {
  if (layout > model) {
    return "the layout has " + str(layout) + " " + record + " records, the model only " +
           str(model) + " " + record + "s";
  }
  return "the model has " + str(model) + " " + record + "s, the layout only " + str(layout) + " " +
         record + " records (the ones after are neither read nor written)";
}

std::vector<RecordPairing> recordPairings(const OrvDeviceDsp& model, const cfg_version& layout) {
  return {inputPairing(model, layout),
          listPairing("output", "output", layout.output.nelements, model.outputs.size()),
          listPairing("css", "slot", layout.css.nelements, model.slots.size())};
}

void requireRecordPairing(const OrvDeviceDsp& model, const cfg_version& layout,
                          bool inputsMayFallShort) {
  for (const RecordPairing& pairing : recordPairings(model, layout)) {
    if (pairing.pairs()) continue;
    const bool isInputs = std::string_view(pairing.field) == "inputs";
    // The allowance goes one way only: a model with more inputs than the layout can hold is still
    // refused.
    if (isInputs && inputsMayFallShort && pairing.layout > pairing.model) continue;
    throw CodecError(pairing.field, pairing.firstCut, std::nullopt, pairing.problem());
  }
}

std::optional<std::string> descriptionRecordProblem(const OrvDeviceDsp& description,
                                                    const cfg_version& layout) {
  for (const RecordPairing& pairing : recordPairings(description, layout)) {
    // No allowance for surplus input records here, unlike requireRecordPairing with
    // inputsMayFallShort.
    if (pairing.pairs()) continue;
    return description.name + " (" + str(description.deviceId) + ") on the layout " + layout.name +
           ": " + pairing.field + ": " + pairing.problem();
  }
  return std::nullopt;
}

}  // namespace ixa
