/*
 * Turns a notice's kind into a translation key, then into the text shown, with a path, file name
 * or field list added for three kinds.
 */
#include "device_manager/device_manager_notice.h"

#include <filesystem>

#include "i18n/strings.h"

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
    case Kind::ConfigLoaded:
      return "loadedfile";
    case Kind::ValuesOutOfRange:
      return "values_out_of_range";
  }
  // Every enumerator returns above, so only a value outside the enumeration gets here.
  return "wrongsomething";
}

std::string DeviceManagerNotice::shownText() const {
  const Translations& text = t();
  // A key without a translation falls back to the general text.
  const std::string head = text.lookup(textKey()).value_or(text.wrongsomething());
  if (kind == Kind::ConfigSaved && !path.empty()) return head + "\n" + path;
  // For "/tmp/AB.ixa" this appends "AB.ixa"; any separator must come from the translation itself.
  if (kind == Kind::ConfigLoaded) return head + std::filesystem::path(path).filename().string();
  if (kind == Kind::ValuesOutOfRange) return head + ":\n" + error;
  return head;
}

}  // namespace ixa
