/*
 * Turns raw bytes into a checked configuration, with loading from a file being the same check
 * after a read. A refusal ends the work early with a kind and a reason, while fields out of range
 * are only listed and the load still counts as successful.
 */
#include "services/configuration_loader.h"

#include "models/orv_device_dsp.h"
#include "services/file_store.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

ConfigurationLoad::Refusal refusalOf(ImageRefusal::Kind kind) {
  switch (kind) {
    case ImageRefusal::Kind::TooShort:
      return ConfigurationLoad::Refusal::TooShort;
    case ImageRefusal::Kind::OtherModel:
      return ConfigurationLoad::Refusal::OtherModel;
    case ImageRefusal::Kind::NoEndMarker:
      break;
  }
  return ConfigurationLoad::Refusal::NoEndMarker;
}

}  // namespace

ConfigurationLoad checkConfigurationBytes(std::vector<std::uint8_t> bytes,
                                          const ConfigurationTarget& target,
                                          const std::string& what) {
  ConfigurationLoad load;
  // Stored before the check, so a refused load still holds the bytes it was given.
  load.file = std::move(bytes);
  if (const auto refused =
          checkConfigurationImage(load.file, target.version, target.limits.deviceId, what)) {
    load.refusal = refusalOf(refused->kind);
    load.reason = refused->reason;
    return load;
  }
  // `end` is the index of the image's last byte: 99 would mean 100 bytes. Shorter input was
  // refused above, so the copy stays within the file.
  const auto length = static_cast<std::size_t>(target.version.end) + 1;
  load.image.assign(load.file.begin(), load.file.begin() + static_cast<std::ptrdiff_t>(length));
  load.outOfRange = checkImageFields(load.image, target.version, target.limits, target.plans);
  return load;
}

ConfigurationLoad loadConfigurationFile(FileStore& files, const std::string& path,
                                        const ConfigurationTarget& target,
                                        const std::string& what) {
  FileReadResult read = files.readConfiguration(path);
  if (!read) {
    ConfigurationLoad load;
    load.refusal = ConfigurationLoad::Refusal::Unreadable;
    load.reason = read.error;
    return load;
  }
  return checkConfigurationBytes(std::move(*read.bytes), target, what);
}

}  // namespace ixa
