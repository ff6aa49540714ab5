/*
 * Turns a device record into log text, ids in decimal: 0x04D8 reads 1240.
 */
#include "usb/usb_device_record.h"

namespace ixa {

std::string UsbDeviceRecord::toString() const {
  return "address=" + address + " vid=" + std::to_string(vendorId) +
         " pid=" + std::to_string(productId) + " configs=" + std::to_string(configurationCount);
}

}  // namespace ixa
