#pragma once
// Qt's own texts (dialog buttons, context menus, file choosers) in the program's language.
#include "i18n/app_locale.h"

class QCoreApplication;
class QTranslator;

namespace ixa::ui {

// Installs Qt's translation of `locale` (from qt6-translations-l10n) and sets the default
// QLocale. English needs none. Answers the installed translator (owned by `app`), or nullptr;
// a missing translation is logged and Qt's English texts stay.
QTranslator* installQtTranslations(QCoreApplication& app, AppLocale locale);

}  // namespace ixa::ui
