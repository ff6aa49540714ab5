#pragma once
// The translation table: every user text by key, in English, French or Italian.
//
// The texts are data (assets/i18n/<tag>.json, built into the program). The language is chosen
// once at start-up from the operating system and is English until then; views read their texts
// from t() when they are built:
//
//   ixa::LocaleSettings::useDeviceLocale();
//   label->setText(QString::fromStdString(ixa::t().loading()));
//   ixa::t().hello("main IXA USB");      // "Hello main IXA USB"
//   ixa::t().lookup("wrongdatasize");    // by key text; nothing for an unknown key
#include <array>

#include "i18n/app_locale.h"
#include "i18n/translations.h"

namespace ixa {

class LocaleSettings {
 public:
  // The languages the program offers, in preference order.
  static constexpr std::array<AppLocale, 3> supportedLocales = appLocales;

  // Applies AppLocaleUtils::findDeviceLocale() with setLocale and returns it.
  static AppLocale useDeviceLocale();
  // Makes `locale` current, so t() answers in it from now on; returns it. Builds that
  // language's translations at once, so a faulty table fails here and not at the first view.
  static AppLocale setLocale(AppLocale locale);
  static AppLocale currentLocale() noexcept;
};

// The translations of the current locale.
const Translations& t();

}  // namespace ixa
