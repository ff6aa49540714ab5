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
      return "filenotread";
    case Kind::ConfigOtherModel:
      return "fileothermodel";
    case Kind::ConfigNotConfiguration:
      return "filenotconfig";
    case Kind::ConfigSaveCancelled:
      return "canceledbyuser";
  }
  return "wrongsomething";
}

}  // namespace ixa
