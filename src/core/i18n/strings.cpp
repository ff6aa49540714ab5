#include "i18n/strings.h"
namespace ixa {
const Translations& t() { static Translations tr; return tr; }
void LocaleSettings::useDeviceLocale() {}
}  // namespace ixa
