#pragma once
// A configuration image named on the command line (IMAGE, FILE), loaded by the program's one
// loader (services/configuration_loader.h) exactly as LOAD loads a file: every command takes and
// refuses the same files as the window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/image_check.h"
#include "utils/cfg_versions.h"

namespace ixa {
struct OrvDeviceDsp;
class Channel_Plans;
}  // namespace ixa

namespace dsptool {

struct ImageArg {
  std::shared_ptr<ixa::OrvDeviceDsp> description;  // model ID as described (the image not in it)
  ixa::cfg_version version;                        // its layout
  std::shared_ptr<const ixa::Channel_Plans> plans;
  std::string path;
  std::vector<std::uint8_t> image;                 // the file's first `end` + 1 bytes
  std::vector<ixa::ImageFieldProblem> outOfRange;  // fields outside the description's limits
};

// The image in the file at `path` for model `id` of the selected flavour. A ToolError when the
// loader refuses it: "WHAT: Cannot read PATH: why" for a file that cannot be read, else the
// loader's reason, which names the path ("PATH belongs to another model: ...").
ImageArg loadImageArg(std::int64_t id, const std::string& path, const std::string& what);

// For the commands that show or convert an image: a warning line on standard error naming the
// fields out of range, when there are any ("dsptool: warning: PATH: values outside ...").
void warnIfOutOfRange(const std::vector<ixa::ImageFieldProblem>& outOfRange,
                      const std::string& what);

// For the commands that write an image to a device or a file: a ToolError naming the first
// fields out of range, when there are any; nothing is written then.
void refuseIfOutOfRange(const std::vector<ixa::ImageFieldProblem>& outOfRange,
                        const std::string& what);

// refuseIfOutOfRange for an image the command made itself (encode, plan -o) for `model`.
void refuseImageOutOfRange(const std::vector<std::uint8_t>& image, const ixa::cfg_version& version,
                           const ixa::OrvDeviceDsp& model, const ixa::Channel_Plans& plans,
                           const std::string& what);

}  // namespace dsptool
