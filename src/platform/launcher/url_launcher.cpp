/*
 * Turns the text into a QUrl and passes only a valid one on to the desktop.
 */
#include "platform/launcher/url_launcher.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace ixa {

UrlLauncher desktopUrlLauncher() {
  return [](const std::string& url) {
    const QUrl link(QString::fromStdString(url));
    return link.isValid() && QDesktopServices::openUrl(link);
  };
}

}  // namespace ixa
