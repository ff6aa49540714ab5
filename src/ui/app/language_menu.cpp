/*
 * Chooses the language at start, switches it while the program runs and keeps the language menus
 * in step. A menu entry calls choose(), which stores the choice, resolves it to a locale, applies
 * that and tells the windows; the changed signal then updates the menus. One LanguageSwitch, a
 * child of the application object, holds the current choice and the installed Qt translator.
 */
#include "ui/app/language_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSettings>
#include <QTranslator>
#include <QWidget>

#include "i18n/strings.h"
#include "ui/app/qt_translations.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

constexpr const char* kTag = "language";
constexpr char kLanguageSetting[] = "language";

// The program's settings; programs that set no organisation keep them under their own name.
QSettings settings() {
  const QString app = QCoreApplication::applicationName();
  const QString org = QCoreApplication::organizationName();
  return QSettings(QSettings::UserScope, org.isEmpty() ? app : org, app);
}

QString label(LanguageChoice choice) {
  return QString::fromStdString(languageChoiceLabel(choice));
}

}  // namespace

LanguageSwitch::LanguageSwitch(QObject* parent) : QObject(parent) {
  // instance() finds the switch by this name; under another name each call would create a new one.
  setObjectName("languageSwitch");
}

// Needs an application object, which owns the switch and deletes it at its own end.
LanguageSwitch& LanguageSwitch::instance() {
  auto* app = QCoreApplication::instance();
  if (auto* existing = app->findChild<LanguageSwitch*>("languageSwitch", Qt::FindDirectChildrenOnly))
    return *existing;
  return *new LanguageSwitch(app);
}

std::optional<LanguageChoice> LanguageSwitch::remembered() {
  return languageChoiceFromKey(
      settings().value(QLatin1String(kLanguageSetting)).toString().toStdString());
}

AppLocale LanguageSwitch::start(std::optional<AppLocale> commandLine) {
  const std::optional<LanguageChoice> saved = remembered();
  const AppLocale locale =
      startupLocale(commandLine, saved, AppLocaleUtils::findDeviceLocale());
  // The menu shows what this run speaks: the command line's language is a choice of its own.
  choice_ = commandLine ? languageChoiceOf(*commandLine) : saved.value_or(LanguageChoice::System);
  apply(locale);
  return locale;
}

void LanguageSwitch::choose(LanguageChoice choice) {
  // Read before apply() changes it, to tell whether the language really switches.
  const AppLocale before = LocaleSettings::currentLocale();
  choice_ = choice;
  settings().setValue(QLatin1String(kLanguageSetting),
                      QString::fromUtf8(languageChoiceKey(choice).data(),
                                        static_cast<qsizetype>(languageChoiceKey(choice).size())));
  const AppLocale locale = resolveLanguageChoice(choice, AppLocaleUtils::findDeviceLocale());
  logInfo("language: " + std::string(languageChoiceKey(choice)) + " (" +
              std::string(languageTag(locale)) + ")",
          kTag);
  // Going from System to the language the device already uses changes the choice but not the
  // locale: nothing is reloaded, yet the choice is stored and changed moves the check mark.
  if (locale != before) {
    apply(locale);
    // At once, not when the posted events of the translator swap come round.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // sendEvent delivers before it returns and takes no ownership, so the event can live on the
      // stack. The locale is already applied, so handlers that set their texts again get the new
      // language.
      QEvent change(QEvent::LanguageChange);
      QCoreApplication::sendEvent(window, &change);
    }
  }
  Q_EMIT changed(choice);
}

void LanguageSwitch::apply(AppLocale locale) {
  LocaleSettings::setLocale(locale);
  auto* app = QCoreApplication::instance();
  // The previous translator is taken out and deleted before its successor goes in, so they do not
  // pile up over several switches.
  if (qtTranslator_ != nullptr) {
    QCoreApplication::removeTranslator(qtTranslator_);
    delete qtTranslator_;
    qtTranslator_ = nullptr;
  }
  qtTranslator_ = installQtTranslations(*app, locale);
}

QActionGroup* fillLanguageMenu(QMenu& menu) {
  LanguageSwitch& language = LanguageSwitch::instance();
  auto* group = new QActionGroup(&menu);
  group->setExclusive(true);
  menu.setTitle(QString::fromStdString(t().language()));
  for (const LanguageChoice choice : languageChoices) {
    QAction* entry = menu.addAction(label(choice));
    entry->setObjectName(QStringLiteral("language_%1").arg(
        QString::fromUtf8(languageChoiceKey(choice).data(),
                          static_cast<qsizetype>(languageChoiceKey(choice).size()))));
    entry->setCheckable(true);
    entry->setChecked(choice == language.choice());
    group->addAction(entry);
    QObject::connect(entry, &QAction::triggered, &language,
                     [choice] { LanguageSwitch::instance().choose(choice); });
  }
  // The labels and the check follow every switch, whichever menu or window made it.
  QObject::connect(&language, &LanguageSwitch::changed, group, [&menu, group](LanguageChoice now) {
    menu.setTitle(QString::fromStdString(t().language()));
    const QList<QAction*> entries = group->actions();
    for (qsizetype i = 0; i < entries.size(); ++i) {
      // Relies on the group listing its actions in the order they were added, that of
      // languageChoices; another action in the group would shift the labels.
      entries[i]->setText(label(languageChoices[static_cast<std::size_t>(i)]));
      // setChecked does not emit triggered, so this does not call choose() again.
      entries[i]->setChecked(languageChoices[static_cast<std::size_t>(i)] == now);
    }
  });
  return group;
}

}  // namespace ixa::ui
