// dsptool locale TAG: the language the program would choose for the locale tag TAG.
#include <iostream>

#include "command_registry.h"
#include "i18n/strings.h"

namespace {

int runLocale(const dsptool::Args& args) {
  const std::string& tag = args.at(0, "TAG");
  const ixa::AppLocale locale =
      ixa::AppLocaleUtils::localeFromTag(tag).value_or(ixa::AppLocale::en);
  std::cout << ixa::languageTag(locale) << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("locale", {.usage = "TAG", .valueOptions = {}, .run = runLocale});
