#pragma once
// PLACEHOLDER: replaced by the full translation table.
#include <string>
namespace ixa {
class Translations {
 public:
  std::string hello(const std::string& name) const { return "Hello " + name; }
};
const Translations& t();
struct LocaleSettings {
  static void useDeviceLocale();
};
}  // namespace ixa
