#pragma once
// The program's language at run time: View > Language offers System, English, Français and
// Italiano; a choice takes effect at once and is remembered for the next start.
//
// A switch makes the new language current for the translation table, swaps Qt's own
// translation (dialog buttons, context menus) and sends every window a LanguageChange event:
// pages and widgets draw their texts again from the state they hold (Page::retranslate), so
// nothing shown or typed is lost and no page is rebuilt from scratch.
#include <QObject>
#include <optional>

#include "i18n/app_locale.h"
#include "i18n/language_choice.h"

class QActionGroup;
class QMenu;
class QTranslator;

namespace ixa::ui {

class LanguageSwitch final : public QObject {
  Q_OBJECT
 public:
  // The application's one switch (a child of the application object).
  static LanguageSwitch& instance();

  // At start-up, before the first window: the language given on the command line, else the
  // remembered choice, else the operating system's. Applies it and answers it; remembers nothing.
  AppLocale start(std::optional<AppLocale> commandLine);

  // The user's choice: applied at once and remembered.
  void choose(LanguageChoice choice);
  LanguageChoice choice() const { return choice_; }

  // The remembered choice; nothing when none was made yet (or the setting is unreadable).
  static std::optional<LanguageChoice> remembered();

 Q_SIGNALS:
  void changed(ixa::LanguageChoice choice);

 private:
  explicit LanguageSwitch(QObject* parent);
  void apply(AppLocale locale);

  LanguageChoice choice_ = LanguageChoice::System;
  QTranslator* qtTranslator_ = nullptr;
};

// Fills `menu` with the four checkable entries (one exclusive group, the current choice
// checked) and names it "Language" in the current language; the entries switch the language
// through LanguageSwitch, and the labels follow each switch. Answers the group.
QActionGroup* fillLanguageMenu(QMenu& menu);

}  // namespace ixa::ui
