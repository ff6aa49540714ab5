/*
 * Builds three plain pages that consist of a title bar and one centred message; the constructors
 * differ in where the title and text come from and share fillPage() for the layout.
 */
#include "ui/screens/error_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "ui/theme/theme.h"
#include "ui/widgets/title_bar.h"

namespace ixa::ui {

namespace {

// Installs the page's layout, so it may run once per page. The label takes the stretch and fills
// the space below the bar; textName becomes its object name, by which it can be found later.
void fillPage(Page& page, TitleBar* bar, const QString& text, const char* textName) {
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  auto* body = new QLabel(text, &page);
  body->setObjectName(textName);
  body->setAlignment(Qt::AlignCenter);
  body->setWordWrap(true);
  body->setFont(scaledFont(1.4));
  layout->addWidget(body, 1);
}

}  // namespace

ErrorScreen::ErrorScreen(const RouteArgs& args, Navigator& navigator) : Page(args, navigator) {
  TitleBar* bar =
      makeTitleBar(QString::fromUtf8(kErrorScreenTitle.data(), kErrorScreenTitle.size()), false);
  bar->setCentredTitle(true);
  fillPage(*this, bar, QString::fromUtf8(kErrorScreenText.data(), kErrorScreenText.size()),
           "errorText");
}

NotAvailableScreen::NotAvailableScreen(const RouteArgs& args, Navigator& navigator)
    : Page(args, navigator) {
  fillPage(*this, makeTitleBar(QString::fromStdString(routeTitle(args)), true),
           QString::fromStdString(t().notavailable()), "notAvailableText");
}

FailedScreen::FailedScreen(const RouteArgs& args, Navigator& navigator, const QString& reason)
    : Page(args, navigator), reason_(reason) {
  fillPage(*this, makeTitleBar(QString::fromStdString(routeTitle(args)), true), reason,
           "failureText");
  // The lookup relies on the name just given to fillPage(); the two strings must stay equal, or
  // findChild() returns null here. Selectable text lets the user copy the reason.
  findChild<QLabel*>("failureText")->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

}  // namespace ixa::ui
