// dsptool usb list | usb read ID -o FILE | usb write ID FILE [--flavour F]:
// the maker's USB programmers through libusb. ID is the catalogue deviceId, which is also the
// programmer's USB product id.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_registry.h"
#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/usb_command_runner.h"
#include "usb/orv_usb_cmd.h"
#include "usb/usb_command.h"
#include "usb/usb_utils.h"
#include "utils/event_loop.h"
#include "utils/global_var.h"
#include "utils/json_helper.h"

namespace {

std::int64_t parseId(const std::string& text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id < 0 || id > 0xFFFF) {
    throw dsptool::ToolError("ID must be a product id from 0 to 65535, not " + text);
  }
  return id;
}

std::string hex4(std::int64_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(value));
  return text;
}

// The model's name in the flavour's catalogue (a "USB" category first), or the id as text.
std::string catalogueName(std::int64_t id) {
  try {
    const ixa::Json catalogue =
        ixa::JsonHelper::getJsonFromAssets(ixa::FlavorDefaults().assetDevicesList);
    std::optional<std::string> anyCategory;
    for (const ixa::Json& category : catalogue.at("categories")) {
      const bool usb = category.at("name").get<std::string>().find("USB") != std::string::npos;
      for (const ixa::Json& device : category.at("devices")) {
        if (device.at("deviceId").get<std::int64_t>() != id) continue;
        if (usb) return device.at("name").get<std::string>();
        if (!anyCategory) anyCategory = device.at("name").get<std::string>();
      }
    }
    if (anyCategory) return *anyCategory;
  } catch (const std::exception&) {
    // an unreadable catalogue only costs the name
  }
  return std::to_string(id);
}

// Enumerates and registers the model the way the catalogue browser does; fails unless attached.
void registerProgrammer(std::int64_t id) {
  ixa::OrvUsbInitialize();
  ixa::OrvDeviceUsb entry{catalogueName(id), ixa::kOrvUsbVendorId, id, false};
  entry.attached = ixa::orvUsbCheckIfAttached(entry);
  if (!entry.attached) {
    throw dsptool::ToolError("no USB programmer with vendor id 0x04D8 and product id " + hex4(id) +
                             " (" + std::to_string(id) + ") is attached");
  }
  ixa::orvDeviceUsbList() = {entry};
}

ixa::UsbCommandResult runCommand(std::int64_t id, const ixa::OrvUsbCmd& command,
                                 std::vector<std::uint8_t> data) {
  registerProgrammer(id);
  ixa::EventLoop loop;
  std::optional<ixa::UsbCommandResult> result;
  {
    ixa::UsbCommandRunner runner;
    runner.orvUsbDoSomething(id, command, std::move(data), loop.poster(),
                             [&](ixa::UsbCommandResult r) { result = std::move(r); });
    loop.runUntil([&] { return result.has_value(); }, std::chrono::minutes(1));
  }
  loop.runUntilIdle();
  if (!result) throw dsptool::ToolError(command.name + " did not finish");
  if (result->failed()) throw dsptool::ToolError(*result->error);
  return *result;
}

int runList() {
  ixa::UsbEnumerator& enumerator = ixa::libusbEnumerator();
  enumerator.initialize();
  for (const ixa::UsbDeviceRecord& record : enumerator.enumerate()) {
    std::cout << record.toString() << '\n';
  }
  return 0;
}

int runRead(const dsptool::Args& args) {
  const std::int64_t id = parseId(args.at(1, "ID"));
  const std::optional<std::string> file = args.option("-o");
  if (!file) throw dsptool::ToolError("missing -o FILE");
  const ixa::UsbCommandResult result = runCommand(id, ixa::usbCmdReadCfg(), {0});
  const std::size_t expected = ixa::usbPacketPlan(ixa::usbCmdReadCfg().size).paddedLength;
  if (result.bytes.size() < expected) {
    throw dsptool::ToolError("short read: " + std::to_string(result.bytes.size()) + " of " +
                             std::to_string(expected) + " bytes from programmer " + hex4(id));
  }
  dsptool::writeOutputFile(*file, result.bytes);
  std::cout << result.bytes.size() << " bytes read into " << *file << '\n';
  return 0;
}

int runWrite(const dsptool::Args& args) {
  const std::int64_t id = parseId(args.at(1, "ID"));
  const std::string& file = args.at(2, "FILE");
  std::vector<std::uint8_t> image = dsptool::readInputFile(file, "FILE");
  const std::size_t room = ixa::usbPacketPlan(ixa::usbCmdWriteCfg().size).paddedLength;
  if (image.size() > room) {
    throw dsptool::ToolError(file + " holds " + std::to_string(image.size()) + " bytes; at most " +
                             std::to_string(room) + " fit");
  }
  const std::size_t size = image.size();
  const ixa::UsbCommandResult result = runCommand(id, ixa::usbCmdWriteCfg(), std::move(image));
  if (result.bytes != std::vector<std::uint8_t>{1}) {
    throw dsptool::ToolError("programmer " + hex4(id) +
                             " did not acknowledge the end of the write");
  }
  std::cout << size << " bytes written to programmer " << hex4(id) << '\n';
  return 0;
}

int runUsb(const dsptool::Args& args) {
  dsptool::selectFlavourOption(args);
  const std::string& action = args.at(0, "ACTION (list, read or write)");
  if (action == "list") return runList();
  if (action == "read") return runRead(args);
  if (action == "write") return runWrite(args);
  throw dsptool::ToolError("unknown usb action " + action + " (list, read or write)");
}

}  // namespace

DSPTOOL_COMMAND("usb", {.usage = "list | read ID -o FILE | write ID FILE [--flavour F]",
                        .valueOptions = {"-o", "--flavour"},
                        .run = runUsb,
                        .maxPositional = 3});
