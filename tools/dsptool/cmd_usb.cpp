// dsptool usb list | read ID -o FILE | write ID FILE | passwd ID NEW [--password N]
// [--flavour F]: the maker's USB programmers through libusb, with the same READ, WRITE and
// password-change flows as the device manager screen. ID is the catalogue deviceId, which is
// also the programmer's USB product id and names the model's description. --password N stands
// for the password pad: a device whose user password is not 0 is read or written only with its
// user or global password. The files hold the configuration image (the layout's length).
// A write (write, passwd) is read back and compared before it counts: "VERIFIED" ends the output;
// --no-verify skips the read-back, for scripts that must. Every read, write and password change is
// recorded in the user's journal (journal_option.h) unless --no-journal is given.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/image_check.h"
#include "command_registry.h"
#include "flows/usb_device_flows.h"
#include "image_arg.h"
#include "journal/journal_recorder.h"
#include "journal_option.h"
#include "models/orv_device_dsp.h"
#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/usb_command_runner.h"
#include "usb/orv_usb_cmd.h"
#include "usb/usb_command.h"
#include "usb/usb_error.h"
#include "usb/usb_utils.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/event_loop.h"
#include "utils/global_var.h"
#include "utils/json_helper.h"

namespace {

std::int64_t parseId(const std::string& text) {
  return dsptool::wholeNumberArg(text, "ID", 0, 0xFFFF);  // a USB product id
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

// Starts libusb; a USB stack that cannot start (the process may not open the bus) ends the
// command with libusb's reason.
void requireUsb() {
  try {
    ixa::libusbEnumerator().initialize();
  } catch (const ixa::UsbError& e) {
    throw dsptool::ToolError(std::string("USB unavailable: ") + e.what());
  }
}

// Enumerates and registers the model the way the catalogue browser does; fails unless attached.
void registerProgrammer(std::int64_t id) {
  requireUsb();
  ixa::OrvUsbInitialize();
  ixa::OrvDeviceUsb entry{catalogueName(id), ixa::kOrvUsbVendorId, id, false};
  entry.attached = ixa::orvUsbCheckIfAttached(entry);
  if (!entry.attached) {
    throw dsptool::ToolError("no USB programmer with vendor id 0x04D8 and product id " + hex4(id) +
                             " (" + std::to_string(id) + ") is attached");
  }
  ixa::orvDeviceUsbList() = {entry};
}

// A number from 0 to 65535 (a 16-bit password), or a usage error naming `what` (never the text,
// which may be a secret).
std::int64_t parsePassword(const std::string& text, const std::string& what) {
  return dsptool::wholeNumberArg(text, what, 0, 0xFFFF, /*secret=*/true);
}

// What one flow needs from the command line: the password options stand in for the pad.
struct FlowRun {
  std::int64_t id = 0;
  std::optional<std::int64_t> password;     // --password
  std::optional<std::int64_t> newPassword;  // passwd's NEW
  std::vector<std::uint8_t> loaded;         // the image the flow would show
  bool verify = true;                       // not --no-verify
  const dsptool::Args* args = nullptr;      // its journal options
};

// Runs one USB flow to its end, the way the device manager screen runs it; a ToolError unless
// the device took or gave the image.
void runFlow(FlowRun& run,
             const std::function<bool(ixa::UsbDeviceFlows&, const ixa::UsbFlowTarget&)>& start) {
  const auto model = dsptool::loadDescription(run.id);
  const ixa::UsbFlowTarget target{
      run.id, model,
      std::make_shared<const ixa::CFG_versions>(ixa::CFG_versions::getFromJsonAsset()),
      std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset())};
  registerProgrammer(run.id);
  // Opened only now: a command refused or without a programmer leaves the journal alone.
  const std::shared_ptr<ixa::JournalRecorder> journal = dsptool::commandJournal(*run.args);

  ixa::EventLoop loop;
  std::optional<ixa::UsbFlowResult> result;
  {
    ixa::UsbCommandRunner runner;
    ixa::UsbFlowCallbacks callbacks;
    callbacks.askPassword = [&run](ixa::PasswordPrompt prompt, const std::string&,
                                   const ixa::UsbFlowCallbacks::PasswordAnswer& answer) {
      answer(prompt == ixa::PasswordPrompt::Current ? run.password : run.newPassword);
    };
    callbacks.toast = [](const ixa::UsbFlowToast&) {};
    callbacks.busy = [](const std::optional<std::string>&) {};
    callbacks.loadDeviceUSB = [&run](ixa::LoadDeviceUSB event) {
      run.loaded = std::move(event.buffer);
    };
    callbacks.finished = [&result](const ixa::UsbFlowResult& r) { result = r; };
    ixa::UsbDeviceFlows flows(ixa::usbCommandFn(runner, loop.poster()), callbacks);
    flows.setVerifyWrites(run.verify);
    flows.setJournal(journal);
    if (!start(flows, target)) throw dsptool::ToolError("another USB operation is running");
    loop.runUntil([&] { return result.has_value(); }, std::chrono::minutes(2));
  }
  loop.runUntilIdle();
  if (!result) throw dsptool::ToolError("the USB operation did not finish");
  switch (result->outcome) {
    case ixa::UsbFlowOutcome::Finished:
      return;
    case ixa::UsbFlowOutcome::WrongPassword:
    case ixa::UsbFlowOutcome::Cancelled:
      throw dsptool::ToolError(result->detail);  // "device is password-protected", "wrong password"
    default:
      throw dsptool::ToolError(result->detail + " (programmer " + hex4(run.id) + ")");
  }
}

FlowRun flowRun(const dsptool::Args& args) {
  FlowRun run;
  run.id = parseId(args.at(1, "ID"));
  if (const auto password = args.option("--password")) {
    run.password = parsePassword(*password, "--password");
  }
  run.verify = !args.flag("--no-verify");
  run.args = &args;
  return run;
}

int runList() {
  requireUsb();
  ixa::UsbEnumerator& enumerator = ixa::libusbEnumerator();
  for (const ixa::UsbDeviceRecord& record : enumerator.enumerate()) {
    std::cout << record.toString() << '\n';
  }
  return 0;
}

// The file holds the configuration image (the layout's length), as a saved configuration does.
int runRead(const dsptool::Args& args) {
  FlowRun run = flowRun(args);
  const std::optional<std::string> file = args.option("-o");
  if (!file) throw dsptool::ToolError("missing -o FILE");
  runFlow(run, [](ixa::UsbDeviceFlows& flows, const ixa::UsbFlowTarget& target) {
    return flows._FAB_read_usb(target);
  });
  const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
  const ixa::cfg_version& version =
      versions.requireVersion(dsptool::loadDescription(run.id)->cfgversion);
  run.loaded.resize(static_cast<std::size_t>(version.end) + 1);  // the flow checked the length
  // A device's memory may hold anything: kept as read, and said.
  const auto model = dsptool::loadDescription(run.id);
  const ixa::Channel_Plans plans = ixa::Channel_Plans::getFromJsonAsset();
  dsptool::warnIfOutOfRange(ixa::checkImageFields(run.loaded, version, *model, plans),
                            "the device");
  dsptool::writeOutputFile(*file, run.loaded);
  std::cout << run.loaded.size() << " bytes read into " << *file << '\n';
  return 0;
}

int runWrite(const dsptool::Args& args) {
  FlowRun run = flowRun(args);
  const std::string& file = args.at(2, "FILE");
  // Loaded as LOAD loads a file, and written only with every field in range, before the
  // programmer is even looked for.
  dsptool::ImageArg arg = dsptool::loadImageArg(run.id, file, "FILE");
  dsptool::refuseIfOutOfRange(arg.outOfRange, file);
  const std::vector<std::uint8_t> image = std::move(arg.image);
  runFlow(run, [&image](ixa::UsbDeviceFlows& flows, const ixa::UsbFlowTarget& target) {
    return flows.writeImage(target, image);
  });
  std::cout << image.size() << " bytes written to programmer " << hex4(run.id) << '\n'
            << (run.verify ? "VERIFIED" : "not verified (--no-verify)") << '\n';
  return 0;
}

int runPasswd(const dsptool::Args& args) {
  FlowRun run = flowRun(args);
  run.newPassword = parsePassword(args.at(2, "NEW"), "NEW");
  runFlow(run, [](ixa::UsbDeviceFlows& flows, const ixa::UsbFlowTarget& target) {
    return flows._FAB_change_psw_usb(target);
  });
  std::cout << "user password changed on programmer " << hex4(run.id) << '\n'
            << "VERIFIED" << '\n';
  return 0;
}

int runUsb(const dsptool::Args& args) {
  dsptool::selectFlavourOption(args);
  const std::string& action = args.at(0, "ACTION (list, read, write or passwd)");
  if (action == "list") return runList();
  if (action == "read") return runRead(args);
  if (action == "write") return runWrite(args);
  if (action == "passwd") return runPasswd(args);
  throw dsptool::ToolError("unknown usb action " + action + " (list, read, write or passwd)");
}

}  // namespace

DSPTOOL_COMMAND("usb", {.usage = "list | read ID -o FILE | write ID FILE [--no-verify] | "
                                 "passwd ID NEW [--password N] [--flavour F] [--no-journal] "
                                 "[--journal FILE]",
                        .valueOptions = {"-o", "--password", "--flavour", "--journal"},
                        .run = runUsb,
                        .flagOptions = {"--no-verify", "--no-journal"},
                        .maxPositional = 3});
