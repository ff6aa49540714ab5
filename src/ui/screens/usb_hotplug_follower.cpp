/*
 * Logs at construction whether USB devices are present, then lets each hot-plug event refresh the
 * attached lists and calls the screen back when that refresh returns true.
 */
#include "ui/screens/usb_hotplug_follower.h"

#include <QObject>
#include <string>

#include "platform/usb/usb_hotplug_notifier.h"
#include "ui/app/app_context.h"
#include "ui/navigation/page.h"
#include "usb/usb_utils.h"
#include "utils/debug_console.h"

namespace ixa::ui {

UsbHotplugFollower::UsbHotplugFollower(Page& page, const char* tag, std::function<void()> changed) {
  const auto& present = usbDeviceList();
  if (!present || present->empty()) {
    logWarning("[init state] no usb devices connected", tag);
  } else {
    logInfo("[init state] is there a ORV device?", tag);
  }
  if (page.context().hotplug == nullptr) return;
  // The page is the connection's context object, so Qt drops the lambda with it and the captured
  // reference cannot outlive the page. The tag is copied into a string, independent of the
  // caller's pointer.
  connection_ = QObject::connect(
      page.context().hotplug, &UsbHotplugNotifier::usbEvent, &page,
      [&page, tag = std::string(tag), changed = std::move(changed)] {
        const AppContext& context = page.context();
        if (context.enumerator == nullptr) return;
        if (orvUsbRefreshOnHotplug(context.hotplug->lastEvent(), *context.enumerator, tag))
          changed();
      });
}

// Without this the lambda would go on running after the follower is gone, for as long as the page
// lives.
UsbHotplugFollower::~UsbHotplugFollower() {
  if (connection_) QObject::disconnect(connection_);
}

}  // namespace ixa::ui
