#pragma once
// The one loader of configuration files: LOAD, --load, `ixa-usb FILE`, a dropped or recent file,
// the comparison with a file, and every command-line input of a configuration image go through
// here, so all of them take and refuse the same files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codec/image_check.h"

namespace ixa {

struct cfg_version;
struct OrvDeviceDsp;
class Channel_Plans;
class FileStore;

// What a configuration file is to be: the model it must belong to, in its layout, with the
// limits of its description and the channel plans its slots are read with.
struct ConfigurationTarget {
  const cfg_version& version;
  const OrvDeviceDsp& limits;  // the description (or a model decoded into it: limits are kept)
  const Channel_Plans& plans;
};

struct ConfigurationLoad {
  enum class Refusal {
    Unreadable,   // not a regular file, missing, unreadable, or longer than the programmer's buffer
    TooShort,     // fewer bytes than the layout's image
    OtherModel,   // the model byte names another model
    NoEndMarker,  // no end marker where the layout's image ends
  };
  std::optional<Refusal> refusal;  // nothing: the file is loaded
  std::string reason;              // why it was refused, naming the file or the field
  // The whole file as read: LOAD hands all of it to the decoding, whose offsets are the image's.
  std::vector<std::uint8_t> file;
  // The configuration image: the file's first `end` + 1 bytes.
  std::vector<std::uint8_t> image;
  // The image's fields outside the description's limits: the image is shown with a warning
  // naming them, and is not written to a device until they are corrected.
  std::vector<ImageFieldProblem> outOfRange;

  explicit operator bool() const noexcept { return !refusal; }
};

// The file at `path` read through `files` (a regular file, looked at before it is opened, of at
// most the programmer's 640 bytes), then checked as a configuration of `target`: at least the
// layout's image long (the image lies at the file's start; LOAD reads the whole file, and the
// bytes after the image are no part of it), the model's byte at the layout's model offset, the
// end marker at its end; then field by field (checkImageFields). `what` names the file in the
// reasons ("the file", or its path). Never throws for a file; a layout that does not fit the
// model throws CodecError, as decoding it would.
ConfigurationLoad loadConfigurationFile(FileStore& files, const std::string& path,
                                        const ConfigurationTarget& target,
                                        const std::string& what = "the file");

// The same checks for bytes that did not come from a file (a model encoded, a command line).
ConfigurationLoad checkConfigurationBytes(std::vector<std::uint8_t> bytes,
                                          const ConfigurationTarget& target,
                                          const std::string& what = "the image");

}  // namespace ixa
