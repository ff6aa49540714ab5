#pragma once
// What every fuzz target shares: a silent log, the shipped data read once from the source tree,
// and the rule that turns an exception the parser does not promise into a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"

namespace ixa::fuzz {

struct ShippedModel {
  std::string folder;  // "ixa" or "dummy"
  OrvDeviceDsp device;
};

struct Shipped {
  std::vector<ShippedModel> models;  // every description of both flavours, in file order
  std::shared_ptr<const CFG_versions> versions;
  std::shared_ptr<const Channel_Plans> plans;
  std::vector<OrvDevice> catalogue;  // the USB flavour's catalogue, in its order
};

// Points the asset root at the source tree and sends log lines nowhere: a target logs on every
// input, and printing would cost most of the run. Call from LLVMFuzzerInitialize.
void initialize();

// The shipped data (read on first use; a broken asset aborts the run, as no input can mend it).
const Shipped& shipped();

// `text` parsed as the program parses its JSON files, or nothing when it refuses it.
std::optional<Json> parsedJson(std::string_view text);

// Input bytes cut at their first 0 byte: the text before it and the bytes after it (none when
// there is no 0 byte), for targets that take a text and an image.
struct TextAndBytes {
  std::string_view text;
  std::span<const std::uint8_t> bytes;
};
TextAndBytes splitAtZero(const std::uint8_t* data, std::size_t size);

// A finding that is no crash: prints `what` and aborts, which libFuzzer reports with the input.
[[noreturn]] void fail(const std::string& what);

}  // namespace ixa::fuzz
