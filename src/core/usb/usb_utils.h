#pragma once
// Discovery and attach tracking of the maker's USB programmers.
//
// The lists below are process-wide and belong to the user-interface thread: only code running
// there reads or changes them. A USB command copies what it needs when it starts (usb_command.h),
// so a refresh of usbDeviceList while a transfer runs elsewhere does not disturb it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "usb/orv_device_usb.h"
#include "usb/usb_device_record.h"
#include "usb/usb_hotplug_event.h"

namespace ixa {

class UsbEnumerator;

// The most recent enumeration; absent until OrvUsbInitialize has run.
std::optional<std::vector<UsbDeviceRecord>>& usbDeviceList();
// Nothing fills this table; it is read for log lines and by getDeviceFromList.
std::map<std::string, UsbDeviceRecord>& usbAttachedList();
// The USB device kinds of the catalogue, filled by the catalogue browser.
std::vector<OrvDeviceUsb>& orvDeviceUsbList();

// Start-up of the USB link: starts the library and stores the first enumeration. Logs every
// failure (unit "usb_utils") and never throws. A library that cannot start (the process may not
// open the bus) leaves usbDeviceList absent and its reason in usbUnavailableReason.
void OrvUsbInitialize(UsbEnumerator& enumerator);

// Why the USB library could not start, in the library's words; absent while USB works. While it
// is set, no device is listed and every attach test answers false.
std::optional<std::string>& usbUnavailableReason();

// Is a device with vendor 0x04D8 and the entry's product id in usbDeviceList? Logs the answer.
// Leaves the entry unchanged; callers store the answer in `attached`.
bool orvUsbCheckIfAttached(const OrvDeviceUsb& entry);
// The same test by product id alone.
bool orvUsbCheckIfAttachedFromPidVid(std::int64_t pid);

// May a command talk to this device? The entry's `attached` flag; false without any library call.
bool orvUsbIhavePermission(const OrvDeviceUsb& entry);

// The first record of usbAttachedList; throws UsbError when the table is empty (it always is).
UsbDeviceRecord getDeviceFromList(const OrvDeviceUsb& entry);

// The reaction of a screen to a hot-plug notification: logs the event (under `tag`),
// re-enumerates into usbDeviceList and stores a fresh attach test in every entry of
// orvDeviceUsbList, in order. Without an event it does nothing and answers false.
bool orvUsbRefreshOnHotplug(const std::optional<UsbHotplugEvent>& event, UsbEnumerator& enumerator,
                            std::string_view tag);

}  // namespace ixa
