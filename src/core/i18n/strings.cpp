/*
 * Keeps the current language in one atomic that setLocale writes and t() reads anew on each call.
 */
#include "i18n/strings.h"

#include <atomic>

namespace ixa {
namespace {

std::atomic<AppLocale> currentAppLocale{AppLocale::en};

}  // namespace

AppLocale LocaleSettings::useDeviceLocale() {
  return setLocale(AppLocaleUtils::findDeviceLocale());
}

AppLocale LocaleSettings::setLocale(AppLocale locale) {
  // Must come before the store: if building the table throws, the previous language stays current.
  Translations::of(locale);
  currentAppLocale.store(locale);
  return locale;
}

AppLocale LocaleSettings::currentLocale() noexcept { return currentAppLocale.load(); }

const Translations& t() { return Translations::of(currentAppLocale.load()); }

}  // namespace ixa
