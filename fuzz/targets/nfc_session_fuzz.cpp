// The NFC machine talking to a tag that answers anything: the tag found (with any NDEF message),
// every raw read (any length, any bytes), every write's success, session errors; and a frame the
// machine hands on, decoded as the device manager decodes it.
//
// Input: drives everything in turn (libFuzzer's FuzzedDataProvider): the model, then a few
// operations, each followed by what the tag answers until the machine has nothing left to do.
// Findings: crashes, sanitizer reports and exceptions that leave the machine.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/codec_error.h"
#include "fuzz_support.h"
#include "nfc/bloc_nfc.h"
#include "nfc/virtual_timers.h"
#include "nfc_management/nfc_memory_map.h"
#include "utils/event_loop.h"
#include "utils/global_var.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  fuzz::shipped();
  return 0;
}

namespace {

// A tag access whose every answer the input decides, delivered later on the loop as the contract
// asks.
class ScriptedTag final : public NfcTagAccess {
 public:
  ScriptedTag(FuzzedDataProvider& input, PostFn post) : input_(input), post_(std::move(post)) {}

  bool isAvailable() const override { return available_; }
  void startSession(const std::string&, DiscoveryHandler onDiscovered,
                    ErrorHandler onError) override {
    available_ = input_.ConsumeIntegralInRange<int>(0, 15) != 0;
    switch (input_.ConsumeIntegralInRange<int>(0, 5)) {
      case 0:
        if (onError) post_([onError, text = input_.ConsumeRandomLengthString(40)] { onError(text); });
        return;
      case 1:
        return;  // the user never brings the reader to a tag
      default:
        post_([onDiscovered, tag = tag()] { onDiscovered(tag); });
    }
  }
  void stopSession(const NfcStopMessage&) override {}
  void readNfcRaw(std::size_t count, ReadHandler done) override {
    const std::size_t length = input_.ConsumeIntegralInRange<std::size_t>(0, count + 8);
    post_([done, bytes = input_.ConsumeBytes<std::uint8_t>(length)] { done(bytes); });
  }
  void writeNfcRaw(std::vector<std::uint8_t>, WriteHandler done) override {
    post_([done, written = input_.ConsumeBool()] { done(written); });
  }

 private:
  NfcTag tag() {
    NfcTag found{input_.ConsumeRandomLengthString(16), std::nullopt};
    if (input_.ConsumeBool()) {
      NfcNdefMessage message;
      for (int n = input_.ConsumeIntegralInRange<int>(0, 3); n > 0; --n) {
        NfcNdefRecord record;
        record.tnf = input_.ConsumeIntegral<std::uint8_t>();
        record.type = input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange(0, 3));
        record.payload = input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange(0, 64));
        message.records.push_back(std::move(record));
      }
      found.ndef = std::move(message);
    }
    return found;
  }

  FuzzedDataProvider& input_;
  PostFn post_;
  bool available_ = true;
};

// LOAD of a frame the machine read: the header stripped, the image decoded.
void loadFrame(const std::vector<std::uint8_t>& frame, const OrvDeviceDsp& description) {
  const std::optional<NfcMemoryMap> map = NfcMemoryMap::generateFromBuffer(frame);
  if (!map) return;
  const fuzz::Shipped& shipped = fuzz::shipped();
  OrvDeviceDsp model = description;
  try {
    model.fromBufferToDevice(std::span<const std::uint8_t>(map->parameters.payload),
                             shipped.versions->getVersionFromName(model.cfgversion),
                             shipped.plans);
  } catch (const CodecError&) {
    // promised for an image the layout cannot be read from
  }
}

NfcEvent nextEvent(FuzzedDataProvider& input, const OrvDeviceDsp& model, std::size_t imageSize) {
  const std::int64_t id =
      input.ConsumeIntegralInRange<int>(0, 7) == 0 ? input.ConsumeIntegral<std::uint8_t>()
                                                   : model.deviceId;
  const bool jump = input.ConsumeBool();
  const auto image = [&] { return input.ConsumeBytes<std::uint8_t>(imageSize); };
  switch (input.ConsumeIntegralInRange<int>(0, 12)) {
    case 0: return NfcEvent_ReadDirect{id, jump, model.newLib.support, model.newLib.fwmin};
    case 1: return NfcEvent_WriteDirect{id, image(), jump, model.newLib.support, model.newLib.fwmin};
    case 2: return NfcEvent_ReadForPsw{id, jump};
    case 3: return NfcEvent_SetUserPsw{input.ConsumeIntegral<std::uint16_t>()};
    case 4: return NfcEvent_WriteHeldBack{input.ConsumeBytes<std::uint8_t>(imageSize + 18), image(), jump};
    case 5: return NfcEvent_GoToWaitWrAck{image()};
    case 6:
      return NfcEvent_ReadThroughZEPD{id, jump, static_cast<std::int64_t>(imageSize),
                                      input.ConsumeIntegral<std::uint32_t>()};
    case 7:
      return NfcEvent_WriteThroughZEPD{id, jump, static_cast<std::int64_t>(imageSize),
                                       input.ConsumeIntegral<std::uint32_t>(), image()};
    case 8: return NfcEvent_StartSearchSession{};
    case 9: return NfcEvent_StartTestSession{};
    case 10: return NfcEvent_ReadValue{};
    case 11: return NfcEvent_OpCanceledByUser{};
    default: return NfcEvent_StartSession{};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const fuzz::Shipped& shipped = fuzz::shipped();
  const OrvDeviceDsp& model =
      shipped.models[input.ConsumeIntegralInRange<std::size_t>(0, shipped.models.size() - 1)].device;
  const cfg_version& layout = shipped.versions->getVersionFromName(model.cfgversion);
  const auto imageSize = static_cast<std::size_t>(layout.end + 1);

  EventLoop loop;
  VirtualTimers timers{loop.poster()};
  auto headers = std::make_shared<NfcCommandHeaders>(0);
  headers->writecfgHeader.SetCFGsize(layout.end);
  headers->WritecfgZEPDHeader.SetCFGsize(layout.end);
  NfcBloc bloc(loop.poster(),
               NfcBlocServices{std::make_shared<ScriptedTag>(input, loop.poster()), timers.poster(),
                               std::make_shared<NfcWorkingData>(), headers, DummyDefaults(), {}});
  bloc.listen([&](const NfcState& state) {
    if (const auto* read = state.as<NfcState_ReadedContent>()) loadFrame(read->bytes, model);
  });
  for (int step = 0; step < 6 && input.remaining_bytes() > 0; ++step) {
    bloc.add(nextEvent(input, model, imageSize));
    loop.runUntilIdle();
    while (timers.advanceToNext()) loop.runUntilIdle();
  }
  bloc.close();
  loop.runUntilIdle();
  return 0;
}
