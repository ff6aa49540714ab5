/*
 * Fills an AppContext with the services of a desktop run. Fields it does not set keep their
 * defaults, so catalogueLoader stays empty.
 */
#include "ui/app/app_context.h"

#include <QCoreApplication>

#include "platform/files/qt_file_chooser.h"
#include "platform/files/qt_file_store.h"
#include "platform/files/qt_pdf_report_writer.h"
#include "platform/nfc/nfc_tag_access_factory.h"
#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/usb_hotplug_notifier.h"
#include "ui/screens/device_manager/device_flows_by_kind.h"
#include "ui/screens/device_editor/device_editor_body.h"

namespace ixa::ui {

AppContext AppContext::desktop(const CustomDefaults& flavor) {
  AppContext context;
  context.flavor = flavor;
  // One chooser object serves both the save and the open role; the two shared pointers own it
  // together.
  auto chooser = std::make_shared<QtFileChooser>();
  context.saveChooser = chooser;
  context.openChooser = chooser;
  context.files = std::make_shared<QtFileStore>();
  context.pdfWriter = std::make_shared<QtPdfReportWriter>();
  context.launcher = desktopUrlLauncher();
  // Asked at each call, so a version set on the application after this point is still seen.
  context.version = [] { return QCoreApplication::applicationVersion().toStdString(); };
  // Plain pointers: the context does not own the notifier or the enumerator.
  context.hotplug = &UsbHotplugNotifier::instance();
  context.enumerator = &libusbEnumerator();
  context.nfcTagAccess = processNfcTagAccess();
  context.makeDeviceFlows = standardDeviceFlows;
  context.makeDeviceBody = deviceEditorBody();
  return context;
}

}  // namespace ixa::ui
