#pragma once
// What the screens reach outside themselves, handed down from the root view. Tests put scripted
// choosers and a fixed version here; the program puts the desktop's own services.
#include <functional>
#include <memory>
#include <string>

#include "device_manager/device_manager_state.h"
#include "devices_browser/bloc_devices_browser.h"
#include "platform/launcher/url_launcher.h"
#include "services/file_store.h"
#include "services/open_file_chooser.h"
#include "services/pdf_report_writer.h"
#include "services/save_file_chooser.h"
#include "utils/global_var.h"

namespace ixa {
class NfcTagAccess;
class UsbEnumerator;
class UsbHotplugNotifier;
}  // namespace ixa

class QWidget;

namespace ixa::ui {

class DeviceFlows;
class DeviceManagerScreen;

struct AppContext {
  CustomDefaults flavor;
  std::shared_ptr<SaveFileChooser> saveChooser;
  std::shared_ptr<OpenFileChooser> openChooser;
  std::shared_ptr<FileStore> files;
  std::shared_ptr<PdfReportWriter> pdfWriter;
  UrlLauncher launcher;
  // Reads the catalogue; empty: the flavour's shipped catalogue file.
  DevicesBrowserBloc::CatalogueLoader catalogueLoader;
  // The application's version; empty while it is not known.
  std::function<std::string()> version;
  // Hot-plug notifications and the bus enumeration; without a notifier the screens only see the
  // attach state of start-up.
  UsbHotplugNotifier* hotplug = nullptr;
  UsbEnumerator* enumerator = nullptr;
  // The NFC tag access of the screens' NFC machines; absent: NFC is not available.
  std::shared_ptr<NfcTagAccess> nfcTagAccess;
  // READ, WRITE, PSW and the NFC button's actions of a device manager screen.
  std::function<std::unique_ptr<DeviceFlows>(DeviceManagerScreen&)> makeDeviceFlows;
  // The body of a device manager screen once a model is loaded (the device editor); without it
  // the body names the loaded device and its kind.
  std::function<QWidget*(DeviceManagerScreen&, const DeviceManagerStateLoaded&)> makeDeviceBody;

  // The desktop's services: native file choosers over `window`, Qt files and PDF, the desktop
  // launcher, the libusb enumerator and notifier, the application's version.
  static AppContext desktop(const CustomDefaults& flavor);
};

}  // namespace ixa::ui
