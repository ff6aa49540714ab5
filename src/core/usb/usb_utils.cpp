/*
 * Holds the process-wide USB state and answers whether a programmer is attached. Start-up fills
 * the device list through the enumerator; a hot-plug event replaces that list and then renews the
 * attached flag of the catalogue entries, which the permission test reads. An absent device list
 * means that no enumeration has been stored, unlike an empty one, which means that no device was
 * found. No lock guards this state, so its users have to stay on the thread that owns it.
 */
#include "usb/usb_utils.h"

#include <exception>

#include "usb/usb_enumerator.h"
#include "usb/usb_error.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "usb_utils";

std::string printList(const std::vector<UsbDeviceRecord>& list) {
  std::string text = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ", ";
    text += "{" + list[i].toString() + "}";
  }
  return text + "]";
}

// The walk of both attach tests: the first of our devices with that product id ends it.
bool isListed(std::int64_t pid) {
  const auto& list = usbDeviceList();
  if (!list) return false;
  for (const UsbDeviceRecord& record : *list) {
    // The wanted id has 64 bits and is not narrowed, so a value above 65535 matches no record
    // instead of wrapping round to another id.
    if (record.vendorId == kOrvUsbVendorId && record.productId == pid) return true;
  }
  return false;
}

}  // namespace

// Hands out the list itself, not a copy: an assignment through the reference replaces it for all
// users.
std::optional<std::vector<UsbDeviceRecord>>& usbDeviceList() {
  static std::optional<std::vector<UsbDeviceRecord>> list;
  return list;
}

std::optional<std::string>& usbUnavailableReason() {
  static std::optional<std::string> reason;
  return reason;
}

std::map<std::string, UsbDeviceRecord>& usbAttachedList() {
  static std::map<std::string, UsbDeviceRecord> table;
  return table;
}

std::vector<OrvDeviceUsb>& orvDeviceUsbList() {
  static std::vector<OrvDeviceUsb> list;
  return list;
}

void OrvUsbInitialize(UsbEnumerator& enumerator) {
  // The outer handlers also take what the inner one lets pass, such as an exception from
  // initialize() that is not a UsbError; the stored reason then stays as it was.
  try {
    logSuccess("[OrvUsbInitialize]", kTag);
    if (usbAttachedList().empty()) logWarning("no devices attached", kTag);
    try {
      enumerator.initialize();
    } catch (const UsbError& e) {
      // The reason is kept until a later start succeeds, and the device list is left untouched.
      usbUnavailableReason() = e.what();
      logError(std::string("USB unavailable: ") + e.what(), kTag);
      return;
    }
    usbUnavailableReason().reset();
    try {
      usbDeviceList() = enumerator.enumerate();
      if (usbDeviceList()->empty()) {
        logWarning("[OrvUsbInitialize] no USB devices attached", kTag);
      } else {
        logInfo("[OrvUsbInitialize] USB devices: " + printList(*usbDeviceList()), kTag);
      }
    } catch (const std::exception& e) {
      logError(std::string("[OrvUsbInitialize] USB initialisation failed: ") + e.what(), kTag);
    }
  } catch (const std::exception& e) {
    logError(std::string("[ERRORE] ") + e.what(), kTag);
  } catch (...) {
    logError("[ERRORE] unknown error", kTag);
  }
}

bool orvUsbCheckIfAttached(const OrvDeviceUsb& entry) {
  // Without an enumeration the answer is false and no line claims that the device is detached.
  if (!usbDeviceList()) return false;
  const std::string head = "[CHECK] device [" + entry.name + "][" + std::to_string(entry.pid);
  if (isListed(entry.pid)) {
    logSuccess(head + "] is attached!", kTag);
    return true;
  }
  logError(head + "] is detached!", kTag);
  return false;
}

bool orvUsbCheckIfAttachedFromPidVid(std::int64_t pid) {
  if (!usbDeviceList()) return false;
  const std::string head =
      "[CHECK] device [vid=" + std::to_string(kOrvUsbVendorId) + " pid=" + std::to_string(pid);
  if (isListed(pid)) {
    logSuccess(head + "] is attached!", kTag);
    return true;
  }
  logError(head + "] is detached!", kTag);
  return false;
}

bool orvUsbIhavePermission(const OrvDeviceUsb& entry) {
  // Permission shows when the device is opened for the command; the held-device table is not
  // consulted here, as nothing on this path fills it (it only ever reported a false error).
  return entry.attached;
}

UsbDeviceRecord getDeviceFromList(const OrvDeviceUsb& entry) {
  const auto& table = usbAttachedList();
  if (table.empty()) {
    throw UsbError("no USB device held for " + entry.name + " (usbAttachedList is empty)");
  }
  return table.begin()->second;
}

bool orvUsbRefreshOnHotplug(const std::optional<UsbHotplugEvent>& event, UsbEnumerator& enumerator,
                            std::string_view tag) {
  if (!event) return false;
  logSuccess("USB event: " + event->kindName(), tag);
  // The list has to be replaced before the loop, since the attach test reads it. The event's ids
  // are not used: every entry is tested again, whichever device came or went.
  usbDeviceList() = enumerator.enumerate();
  for (OrvDeviceUsb& entry : orvDeviceUsbList()) {
    entry.attached = orvUsbCheckIfAttached(entry);
    logWarning("Testing " + std::to_string(entry.pid) + " = " + (entry.attached ? "true" : "false"),
               tag);
  }
  return true;
}

}  // namespace ixa
