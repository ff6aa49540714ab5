#pragma once
// How a model's records pair with its layout's record arrays. The codec walks the layout's
// records and reads or writes the model's record of the same number, so the counts must agree:
// with fewer in the model a record has nowhere to go; with more, those beyond the layout's are
// never read nor written (a third output on a layout of two would show the description's values
// whatever the device holds). An input after the array's records counts only when no single
// record holds it: the single records hold the first input named FM, DAB and AUX.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ixa {

struct OrvDeviceDsp;
struct cfg_version;

// One record array of a layout against the model's list it fills.
struct RecordPairing {
  const char* field = "";     // the layout's array: "inputs", "output", "css"
  const char* record = "";    // what one record holds: "input", "output", "slot"
  std::int64_t layout = 0;    // the layout's records (nelements)
  std::int64_t model = 0;     // the model's records the array must hold
  std::int64_t firstCut = 0;  // the first record without its partner, when they do not pair

  bool pairs() const noexcept { return layout == model; }
  // "the layout has 2 output records, the model only 1 outputs"; "the model has 3 outputs, the
  // layout only 2 output records (the ones after are neither read nor written)".
  std::string problem() const;
};

// The three arrays, in the layout's order: inputs, output, css.
std::vector<RecordPairing> recordPairings(const OrvDeviceDsp& model, const cfg_version& layout);

// Throws CodecError for the first array whose records do not pair, naming the array and its
// first record without a partner. With `inputsMayFallShort` a layout with more input records
// than the model has inputs passes: the encoder logs each such record and makes the image.
void requireRecordPairing(const OrvDeviceDsp& model, const cfg_version& layout,
                          bool inputsMayFallShort = false);

// Why a description cannot go with its layout ("DSP 4410 (4410): output: the model has 3
// outputs, the layout versione5 only 2 output records ..."); nothing when every record pairs.
std::optional<std::string> descriptionRecordProblem(const OrvDeviceDsp& description,
                                                    const cfg_version& layout);

}  // namespace ixa
