#include "device_manager/device_manager_notice.h"

namespace ixa {

std::string_view DeviceManagerNotice::textKey() const noexcept {
  switch (kind) {
    case Kind::ConfigSaved:
      return "saved";
    case Kind::ConfigNotSaved:
      return "filenotsaved";
    case Kind::PdfNotCreated:
      return "filenotsaved";
    case Kind::ConfigWrongDataSize:
      return "wrongdatasize";
    case Kind::ConfigNotLoaded:
      return "wrongsomething";
  }
  return "wrongsomething";
}

}  // namespace ixa
