/*
 * Sets the default locale and loads Qt's own texts for one language, handing back the translator
 * so that a caller can remove it at a later switch.
 */
#include "ui/app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "utils/debug_console.h"

namespace ixa::ui {

QTranslator* installQtTranslations(QCoreApplication& app, AppLocale locale) {
  const QString tag =
      QString::fromUtf8(languageTag(locale).data(), static_cast<int>(languageTag(locale).size()));
  // Done before the early return, so English becomes the default locale too.
  QLocale::setDefault(QLocale(tag));
  if (locale == AppLocale::en) return nullptr;
  auto* translator = new QTranslator(&app);
  // Looks for a file such as qtbase_fr.qm.
  if (!translator->load(QLocale(tag), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    logWarning("Qt's own texts stay in English: no qtbase translation for " + tag.toStdString(),
               "main IXA USB");
    delete translator;
    return nullptr;
  }
  app.installTranslator(translator);
  return translator;
}

}  // namespace ixa::ui
