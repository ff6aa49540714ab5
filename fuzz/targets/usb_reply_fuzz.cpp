// The USB programmer answering anything: its descriptors (interfaces and endpoints), every claim,
// release and bulk transfer (any length, any bytes, any error), under READ, WRITE and the password
// change as the device manager runs them, and the image a read brings decoded as the screen
// loads it.
//
// Input: drives everything in turn (libFuzzer's FuzzedDataProvider): the model and the flow, then
// each answer of the programmer and of the password pad as it is asked for.
// Findings: crashes, sanitizer reports and exceptions that leave a flow (a flow turns every
// failure of the link into its outcome).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/codec_error.h"
#include "flows/usb_device_flows.h"
#include "fuzz_support.h"
#include "usb/usb_error.h"
#include "usb/usb_transport.h"
#include "utils/event_loop.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  fuzz::shipped();
  return 0;
}

namespace {

// A programmer whose every answer the input decides.
class ScriptedProgrammer final : public UsbTransport {
 public:
  explicit ScriptedProgrammer(FuzzedDataProvider& input) : input_(input) {}

  UsbOpenOutcome open(std::uint16_t, std::uint16_t) override {
    if (input_.ConsumeIntegralInRange<int>(0, 15) != 0) return UsbOpenOutcome::Opened;
    return input_.PickValueInArray(
        {UsbOpenOutcome::NotFound, UsbOpenOutcome::NoPermission, UsbOpenOutcome::Failed});
  }
  std::vector<UsbInterfaceSetting> configuration() override {
    if (input_.ConsumeIntegralInRange<int>(0, 15) == 0) throw UsbError("descriptor unreadable");
    std::vector<UsbInterfaceSetting> interfaces;
    for (int n = input_.ConsumeIntegralInRange<int>(0, 3); n > 0; --n) {
      UsbInterfaceSetting setting{input_.ConsumeIntegral<std::uint8_t>(),
                                  input_.ConsumeIntegral<std::uint8_t>(), {}};
      for (int e = input_.ConsumeIntegralInRange<int>(0, 4); e > 0; --e) {
        const auto address = input_.ConsumeIntegral<std::uint8_t>();
        setting.endpoints.push_back({static_cast<std::uint8_t>(address & 0x07),
                                     static_cast<std::uint8_t>(address & 0x80)});
      }
      interfaces.push_back(std::move(setting));
    }
    return interfaces;
  }
  int claimInterface(int) override { return failure(); }
  int releaseInterface(int) override { return failure(); }
  void close() override {}
  int bulkOut(std::uint8_t, std::span<const std::uint8_t> bytes,
              std::chrono::milliseconds) override {
    const int failed = failure();
    return failed != 0 ? failed : static_cast<int>(bytes.size());
  }
  std::vector<std::uint8_t> bulkIn(std::uint8_t, std::size_t length,
                                   std::chrono::milliseconds) override {
    if (input_.ConsumeIntegralInRange<int>(0, 15) == 0) throw UsbTransferError("LIBUSB_ERROR_TIMEOUT");
    // Mostly whole packets; sometimes short ones.
    const std::size_t count = input_.ConsumeIntegralInRange<int>(0, 7) == 0
                                  ? input_.ConsumeIntegralInRange<std::size_t>(0, length)
                                  : length;
    std::vector<std::uint8_t> bytes = input_.ConsumeBytes<std::uint8_t>(count);
    bytes.resize(count, 0xFF);
    return bytes;
  }
  std::string errorName(int code) const override { return "LIBUSB_ERROR " + std::to_string(code); }

 private:
  // 0 mostly, else a library error code.
  int failure() {
    return input_.ConsumeIntegralInRange<int>(0, 15) == 0 ? -input_.ConsumeIntegralInRange<int>(1, 12)
                                                          : 0;
  }

  FuzzedDataProvider& input_;
};

// The screen's LoadDeviceUSB: the description loaded afresh, the image decoded into it.
void load(const LoadDeviceUSB& event, const OrvDeviceDsp& description) {
  const fuzz::Shipped& shipped = fuzz::shipped();
  OrvDeviceDsp model = description;
  try {
    model.fromBufferToDevice(std::span<const std::uint8_t>(event.buffer),
                             shipped.versions->getVersionFromName(model.cfgversion), shipped.plans);
  } catch (const CodecError&) {
    // promised for an image the layout cannot be read from
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const fuzz::Shipped& shipped = fuzz::shipped();
  std::vector<const OrvDeviceDsp*> usbModels;
  for (const auto& model : shipped.models) {
    if (model.folder == "ixa") usbModels.push_back(&model.device);
  }
  const OrvDeviceDsp& description =
      *usbModels[input.ConsumeIntegralInRange<std::size_t>(0, usbModels.size() - 1)];
  const UsbCommandTarget device{{description.name, kOrvUsbVendorId, description.deviceId, true},
                                {"1", static_cast<std::uint16_t>(kOrvUsbVendorId),
                                 static_cast<std::uint16_t>(description.deviceId), 1}};

  EventLoop loop;
  ScriptedProgrammer programmer(input);
  const UsbCommandFn command = [&](std::int64_t, const OrvUsbCmd& cmd,
                                   std::vector<std::uint8_t> bytes,
                                   std::function<void(UsbCommandResult)> done) {
    UsbCommandResult result;
    try {
      result.bytes = usbRunCommand(programmer, device, cmd, bytes);
    } catch (const UsbError& e) {
      result.error = e.what();
    }
    loop.post([done, result] { done(result); });
  };
  UsbFlowCallbacks callbacks;
  callbacks.askPassword = [&](PasswordPrompt, const std::string&, PasswordAnswer answer) {
    std::optional<std::int64_t> typed;
    if (input.ConsumeBool()) typed = input.ConsumeIntegralInRange<std::int64_t>(0, 0xFFFF);
    loop.post([answer, typed] { answer(typed); });
  };
  callbacks.toast = [](const UsbFlowToast&) {};
  callbacks.busy = [](const std::optional<std::string>&) {};
  callbacks.loadDeviceUSB = [&](LoadDeviceUSB event) { load(event, description); };
  callbacks.finished = [](const UsbFlowResult&) {};
  callbacks.isAttached = [](std::int64_t) { return true; };
  UsbDeviceFlows flows(command, callbacks);

  auto model = std::make_shared<OrvDeviceDsp>(description);
  model->setChannelPlans(shipped.plans);
  const UsbFlowTarget target{description.deviceId, model, shipped.versions, shipped.plans};
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: flows._FAB_read_usb(target); break;
    case 1: flows._FAB_write_usb(target); break;
    case 2: flows._FAB_change_psw_usb(target); break;
    default: {
      const auto length = static_cast<std::size_t>(
          shipped.versions->getVersionFromName(description.cfgversion).end + 1);
      flows.writeImage(target, input.ConsumeBytes<std::uint8_t>(length));
    }
  }
  loop.runUntilIdle();
  if (flows.running()) fuzz::fail("a USB flow did not end after the programmer's last answer");
  return 0;
}
