/*
 * Gives screens their common base: route arguments, the way to the navigator's context, a title
 * bar and the response to a language switch. On a switch the title is translated here first, then
 * retranslate() lets the derived screen update the rest. A screen has a title bar only after
 * calling makeTitleBar().
 */
#include "ui/navigation/page.h"

#include <QEvent>
#include <QLabel>
#include <utility>

#include "i18n/language_choice.h"
#include "i18n/strings.h"
#include "ui/app/app_context.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/theme.h"
#include "ui/widgets/drawer.h"
#include "ui/widgets/title_bar.h"

namespace ixa::ui {

Page::Page(RouteArgs args, Navigator& navigator, QWidget* parent)
    // A child of the navigator from the start: what a page builds in its constructor already
    // sees the window's palette (the flavour's colours) and font.
    : QWidget(parent != nullptr ? parent : &navigator),
      shownLocale_(LocaleSettings::currentLocale()),
      args_(std::move(args)),
      navigator_(navigator) {}

void Page::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange &&
      shownLocale_ != LocaleSettings::currentLocale()) {
    // Updating shownLocale_ first makes further events for the same switch fail the test above;
    // the old locale is kept to look up the shown title. A title without a translation stays as it
    // is.
    const AppLocale before = std::exchange(shownLocale_, LocaleSettings::currentLocale());
    if (titleBar_ != nullptr) {
      QLabel* title = titleBar_->titleLabel();
      if (const auto text = translateShownText(title->text().toStdString(), before, shownLocale_))
        title->setText(QString::fromStdString(*text));
    }
    retranslate();
  }
  QWidget::changeEvent(event);
}

AppContext& Page::context() const { return navigator_.context(); }

TitleBar* Page::makeTitleBar(const QString& title, bool withDrawer) {
  // Colours carried by the route win over the program's flavour. The bar is only parented to the
  // page here; the caller adds it to its layout.
  const CustomDefaults& flavor = routeCustomValues(args_).value_or(context().flavor);
  titleBar_ =
      new TitleBar(title, argb(flavor.colorPrimary), argb(flavor.colorText), withDrawer, this);
  // The arrow goes through maybePop(), not pop(), so interceptBack() can still answer it.
  connect(titleBar_, &TitleBar::backClicked, this, [this] { navigator_.maybePop(); });
  if (withDrawer) {
    connect(titleBar_, &TitleBar::drawerClicked, this, [this] { Drawer::open(*this); });
  }
  return titleBar_;
}

}  // namespace ixa::ui
