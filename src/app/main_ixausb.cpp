// Entry point of the USB flavour.
#include <QApplication>
#include <QMessageBox>

#include "i18n/strings.h"
#include "platform/usb/libusb_enumerator.h"
#include "ui/main_window.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

int main(int argc, char** argv) {
  // 1. The toolkit first, so platform services are usable before the first frame.
  QApplication app(argc, argv);
  QApplication::setApplicationName("ixa-usb");
  QApplication::setApplicationVersion(QStringLiteral(IXA_VERSION));

  const auto root = ixa::findAssetRoot(QApplication::applicationDirPath().toStdString());
  if (!root) {
    const QString text = QStringLiteral(
        "The asset folder was not found next to the program (assets/configs). "
        "Set IXA_ASSET_ROOT to the folder that holds it.");
    ixa::logError(text.toStdString(), "main IXA USB");
    QMessageBox::critical(nullptr, QStringLiteral("IXA USB"), text);
    return 1;
  }
  ixa::setAssetRoot(*root);

  // 2. Language from the operating system.
  ixa::LocaleSettings::useDeviceLocale();
  // 3. The flavour of this entry point.
  ixa::selectFlavor(ixa::IxaUsbDefaults());
  // 4. Greeting.
  ixa::logSuccess(ixa::t().hello("main IXA USB"), "main IXA USB");
  // 5. USB start-up: logs its own failures and never stops the program.
  ixa::OrvUsbInitialize();

  ixa::ui::MainWindow window(ixa::FlavorDefaults());
  window.show();
  return QApplication::exec();
}
