#include "nfc/bloc_nfc.h"

#include <stdexcept>
#include <utility>

#include "i18n/strings.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "nfc/bloc_nfc_support.h"
#include "nfc/nfc_frames.h"
#include "nfc_management/nfc_frame_builder.h"

namespace ixa {

using namespace bloc_nfc_detail;

NfcBloc::NfcBloc(PostFn post, NfcBlocServices services)
    : ClosableBloc(NfcState_Idle{}, std::move(post), "NfcBloc"),
      services_(std::move(services)),
      self_(std::make_shared<NfcBloc*>(this)) {
  if (!services_.tagAccess || !services_.postDelayed) {
    throw std::invalid_argument("NfcBloc needs an NFC tag access and a timer");
  }
  data_ = services_.data ? services_.data : nfcWorkingData();
  headers_ = services_.headers
                 ? services_.headers
                 : std::shared_ptr<NfcCommandHeaders>(&nfcCommandHeaders(), [](auto*) {});
}

NfcBloc::~NfcBloc() {
  *self_ = nullptr;
  if (sessionOpen_) services_.tagAccess->stopSession(NfcStopMessage::none());
}

void NfcBloc::close() {
  endOperation();
  stopSession(NfcStopMessage::none());
  ClosableBloc::close();
}

bool NfcBloc::CheckID(std::span<const std::uint8_t> frame, std::int64_t id) {
  const std::uint8_t read = byteAt(frame, 1);
  logInfo("CheckID-> Device ID read=" + std::to_string(read) + " requested=" + std::to_string(id),
          kTag);
  return frame.size() > 1 && read == id;
}

bool NfcBloc::CheckHWFW(std::span<const std::uint8_t> frame) {
  const std::uint8_t hw = byteAt(frame, 18);
  const std::uint8_t fw = byteAt(frame, 19);
  if (hw != 0 && fw != 0) return true;
  logInfo("hw=" + std::to_string(hw) + " fw=" + std::to_string(fw), kTag);
  return false;
}

int NfcBloc::getFWrel(std::span<const std::uint8_t> frame) { return byteAt(frame, 19); }

// ---- event handling -------------------------------------------------------------------------

void NfcBloc::mapEventToState(const NfcEvent& event, EventScope scope) {
  if (const auto* step = event.as<NfcSessionStep>()) {
    const auto found = steps_.find(step->id);
    if (found != steps_.end()) {
      auto [operation, run] = std::move(found->second);
      steps_.erase(found);
      if (operation != 0 && operation == operation_) {
        try {
          run(*this, scope);
        } catch (const std::exception& e) {
          // A fault in a handler must not leave the wait dialog up forever.
          logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
          stopSession(NfcStopMessage::error(t().wrongsomething()));
          finish(scope, NfcState_CommKO{t().errorunknown()});
        }
      } else {
        logInfo("NfcBloc-> answer of an ended session ignored", kTag);
      }
    }
    scope.done();
    return;
  }

  logSuccess(event.toString(), kTag);
  intake(event, scope);
  std::visit(
      Overloaded{
          [&](const NfcEvent_StartSession&) { onStartSession(scope); },
          [&](const NfcEvent_StartReadSession&) {},
          [&](const NfcEvent_StartWriteSession&) {},
          [&](const NfcEvent_ReadDirect& e) {
            startDirect(
                {DirectKind::Read, e.deviceId, e.jumpNfcAck, e.newLibSupport, e.fwMin, {}, {}},
                scope);
          },
          [&](const NfcEvent_WriteDirect& e) {
            startDirect(
                {DirectKind::Write, e.deviceId, e.jumpNfcAck, e.newLibSupport, e.fwMin, {}, {}},
                scope);
          },
          [&](const NfcEvent_ReadForPsw& e) {
            startDirect({DirectKind::ReadForPsw, e.deviceId, e.jumpNfcAck, false, 0, {}, {}},
                        scope);
          },
          [&](const NfcEvent_WriteHeldBack& e) {
            if (e.readFrame.size() < kMinConfigFrame ||
                e.writeFrame.size() < NfcGeneralHeader::kSize + 2) {
              logError("NfcBloc-> held-back write without its frames", kTag);
              finish(scope, NfcState_CommKO{t().wrongdatasize()});
              return;
            }
            startDirect({DirectKind::HeldBack, e.writeFrame[1], e.jumpNfcAck, false, 0, e.readFrame,
                         e.writeFrame},
                        scope);
          },
          [&](const NfcEvent_SetUserPsw& e) { startPasswordWrite(e.password, scope); },
          [&](const NfcEvent_GoToWaitWrAck& e) { startAckSession(e.bytes, scope); },
          [&](const NfcEvent_GoToIdle&) {},
          [&](const NfcEvent_OpCanceledByUser&) { onCancel(scope); },
          [&](const NfcEvent_ReadThroughZEPD& e) { startRelayRead(e.deviceId, scope); },
          [&](const NfcEvent_WriteThroughZEPD& e) { startRelayWrite(e, scope); },
          [&](const NfcEvent_StartSearchSession&) { startWhoIs(scope); },
          [&](const NfcEvent_StartTestSession&) { startTest(scope); },
          [&](const NfcEvent_WaitReadValue&) {
            logInfo("NfcBloc-> Wait data from device", kTag);
            scope.emit(NfcState_WaitReadedValue{});
          },
          [&](const NfcEvent_ReadValue&) { startValueRead(scope); },
          [&](const NfcSessionStep&) {},
      },
      event.value());
  scope.done();
}

void NfcBloc::intake(const NfcEvent& event, const EventScope& scope) {
  const auto reading = [&](std::optional<std::int64_t> deviceId) {
    data_->isWriting = false;
    if (deviceId) data_->requestedDeviceId = *deviceId;
    scope.emit(NfcState_OpInProgress{t().readop()});
  };
  const auto writing = [&](const std::vector<std::uint8_t>& bytes,
                           std::optional<std::int64_t> deviceId) {
    data_->buffWR = bytes;
    if (deviceId) data_->requestedDeviceId = *deviceId;
    logInfo("Saved " + std::to_string(bytes.size()) + " bytes", kTag);
    data_->isWriting = true;
    scope.emit(NfcState_OpInProgress{t().writeop()});
  };
  std::visit(Overloaded{
                 [&](const NfcEvent_ReadDirect& e) { reading(e.deviceId); },
                 [&](const NfcEvent_ReadForPsw& e) { reading(e.deviceId); },
                 [&](const NfcEvent_ReadThroughZEPD& e) { reading(e.deviceId); },
                 [&](const NfcEvent_StartReadSession&) { reading(std::nullopt); },
                 [&](const NfcEvent_WriteDirect& e) { writing(e.bytes, e.deviceId); },
                 [&](const NfcEvent_WriteThroughZEPD& e) { writing(e.bytes, e.deviceId); },
                 [&](const NfcEvent_StartWriteSession& e) { writing(e.bytes, std::nullopt); },
                 [&](const NfcEvent_WriteHeldBack& e) {
                   writing(imageOf(e.writeFrame), e.writeFrame.size() > 1
                                                      ? std::optional<std::int64_t>(e.writeFrame[1])
                                                      : std::nullopt);
                 },
                 [&](const NfcEvent_SetUserPsw&) {},
                 [&](const NfcEvent_GoToWaitWrAck&) {},
                 [&](const NfcEvent_StartSearchSession&) {},
                 [&](const NfcEvent_WaitReadValue&) {},
                 [&](const NfcEvent_ReadValue&) {},
                 [&](const NfcSessionStep&) {},
                 [&](const auto&) { scope.emit(NfcState_Idle{}); },
             },
             event.value());
}

bool NfcBloc::checkAvailable(const EventScope& scope) const {
  const bool available = services_.tagAccess->isAvailable();
  logError(std::string("Checking if NFC is available --> ") + (available ? "true" : "false"),
           "nfc_helper");
  if (!available) scope.emit(NfcState_NotAvailable{});
  return available;
}

void NfcBloc::onStartSession(const EventScope& scope) {
  checkAvailable(scope);
  const std::int64_t customer = customerId();
  for (NfcGeneralHeader* header :
       {&headers_->writecfgHeader, &headers_->readcfgHeader, &headers_->setPswHeader,
        &headers_->ReadcfgZEPDHeader, &headers_->WritecfgZEPDHeader}) {
    header->setCustomerID(customer);
  }
  const std::string flavor =
      services_.flavor ? services_.flavor->appFlavor : FlavorDefaults().appFlavor;
  logInfo("customerID is " + std::to_string(customer) + " from flavor " + flavor, kTag);
}

void NfcBloc::onCancel(const EventScope& scope) {
  stopSession(NfcStopMessage::error(t().canceledbyuser()));
  finish(scope, NfcState_CommKO{t().canceledbyuser()});
}

// ---- sessions and steps -----------------------------------------------------------------------

void NfcBloc::beginOperation() {
  if (sessionOpen_) stopSession(NfcStopMessage::none());
  operation_ = ++lastOperation_;
}

void NfcBloc::endOperation() { operation_ = 0; }

void NfcBloc::finish(const EventScope& scope, NfcState state) {
  endOperation();
  scope.emit(std::move(state));
}

void NfcBloc::startSession(const std::string& alertText,
                           std::function<void(const NfcTag&, const EventScope&)> onTag,
                           std::function<void(const std::string&, const EventScope&)> onError,
                           bool noErrorHandler) {
  const std::uint64_t operation = operation_;
  const std::weak_ptr<NfcBloc*> weak = self_;
  const auto queue = [weak, operation](std::function<void(const EventScope&)> run) {
    queueStep(weak, operation, [run](NfcBloc&, const EventScope& s) { run(s); });
  };
  if (!onError) {
    onError = [this](const std::string& error, const EventScope& s) { onSessionError(error, s); };
  }
  NfcTagAccess::ErrorHandler errorHandler;
  if (!noErrorHandler) {
    errorHandler = [queue, onError](const std::string& error) {
      queue([onError, error](const EventScope& s) { onError(error, s); });
    };
  }
  services_.tagAccess->startSession(
      alertText,
      [queue, onTag](const NfcTag& tag) {
        queue([onTag, tag](const EventScope& s) { onTag(tag, s); });
      },
      std::move(errorHandler));
  sessionOpen_ = true;
}

void NfcBloc::stopSession(const NfcStopMessage& message) {
  if (!sessionOpen_) return;
  sessionOpen_ = false;
  services_.tagAccess->stopSession(message);
}

void NfcBloc::readRaw(
    std::size_t count,
    std::function<void(const std::vector<std::uint8_t>&, const EventScope&)> then) {
  const std::uint64_t operation = operation_;
  const std::weak_ptr<NfcBloc*> weak = self_;
  services_.tagAccess->readNfcRaw(count, [weak, operation, then](std::vector<std::uint8_t> bytes) {
    queueStep(weak, operation,
              [then, bytes = std::move(bytes)](NfcBloc&, const EventScope& s) { then(bytes, s); });
  });
}

void NfcBloc::writeRaw(std::vector<std::uint8_t> frame,
                       std::function<void(bool, const EventScope&)> then) {
  const std::uint64_t operation = operation_;
  const std::weak_ptr<NfcBloc*> weak = self_;
  services_.tagAccess->writeNfcRaw(std::move(frame), [weak, operation, then](bool written) {
    queueStep(weak, operation,
              [then, written](NfcBloc&, const EventScope& s) { then(written, s); });
  });
}

void NfcBloc::SendSpecialCmd(std::vector<std::uint8_t> frame,
                             std::function<void(bool, const EventScope&)> then) {
  const bool secret = frame.size() > 3 && NfcFrameBuilder::carriesPassword(frame[3]);
  logInfo("NfcBloc.SendSpecialCmd -> header+data: " +
              (secret ? std::to_string(frame.size()) + " bytes" : hexBytes(frame)),
          kTag);
  writeRaw(std::move(frame), std::move(then));
}

void NfcBloc::queueStep(const std::weak_ptr<NfcBloc*>& weak, std::uint64_t operation, Step step) {
  const auto self = weak.lock();
  if (!self || *self == nullptr) return;
  NfcBloc& bloc = **self;
  const std::uint64_t id = bloc.nextStep_++;
  bloc.steps_.emplace(id, std::make_pair(operation, std::move(step)));
  bloc.add(NfcSessionStep{id});
}

void NfcBloc::onSessionError(const std::string& error, const EventScope& scope) {
  logError("NFC session error: " + error, kTag);
  stopSession(NfcStopMessage::error(t().error()));
  finish(scope, NfcState_CommKO{t().canceledbyuser()});
}

// ---- helpers ----------------------------------------------------------------------------------

std::optional<std::string> NfcBloc::descriptionName(std::int64_t id) const {
  try {
    const auto device =
        OrvDevice::getFromJsonAsset("assets/configs/devs/" + std::to_string(id) + ".json",
                                    services_.flavor ? *services_.flavor : FlavorDefaults());
    if (device) return device->name;
  } catch (const std::exception& e) {
    logError("NfcBloc-> description " + std::to_string(id) + " unusable: " + e.what(), kTag);
  }
  return std::nullopt;
}

std::int64_t NfcBloc::customerId() const {
  return services_.flavor ? services_.flavor->customerId : FlavorDefaults().customerId;
}

TimeStamp NfcBloc::now() const {
  return services_.now ? services_.now() : std::chrono::system_clock::now();
}

std::size_t NfcBloc::configPayload() const {
  return static_cast<std::size_t>(headers_->writecfgHeader.payloadLenght());
}

}  // namespace ixa
