#include "nfc/bloc_nfc.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "i18n/strings.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "nfc/nfc_frames.h"
#include "nfc_management/nfc_frame_builder.h"
#include "utils/crc16.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "bloc_nfc";
constexpr const char* kOk = "OK";
constexpr std::uint8_t kAccepted = NfcGeneralHeader::kDirectionAccepted;
constexpr std::uint8_t kNotForMe = NfcGeneralHeader::kDirectionNotForMe;
constexpr std::uint8_t kRequest = NfcGeneralHeader::kDirectionRequest;
// Device ids from 200 up do not name one model: the found device is shown as a typical model of
// its family, chosen by the device that was asked for.
constexpr std::int64_t kFamilyIdStart = 200;
constexpr std::int64_t kFamilyOf101 = 101;
constexpr const char* kFamilyLabelOf101 = "KMX 4";
constexpr const char* kFamilyLabel = "DSP 44 V2";

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};

std::uint8_t byteAt(std::span<const std::uint8_t> frame, std::size_t offset) {
  return offset < frame.size() ? frame[offset] : 0;
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
    text += text.empty() ? "" : " ";
    text += hex;
  }
  return text;
}

std::string hex16(std::uint16_t value) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(value));
  return hex;
}

// One character per byte (byte value = code point), as UTF-8.
std::string textOfBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    if (b < 0x80) {
      text += static_cast<char>(b);
    } else {
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

// The header CRC stored in an answer next to the one computed (logged, never enforced).
void logAnswerCrc(std::span<const std::uint8_t> answer) {
  if (answer.size() < NfcGeneralHeader::kSize) return;
  const std::uint16_t stored = static_cast<std::uint16_t>(answer[14] | (answer[15] << 8));
  const std::uint16_t computed = Crc16Helper::compute(answer.first(14));
  logInfo("NfcBloc-> ACK header CRC stored=0x" + hex16(stored) + " computed=0x" + hex16(computed),
          kTag);
}

std::vector<std::uint8_t> imageOf(std::span<const std::uint8_t> configFrame) {
  if (configFrame.size() < NfcGeneralHeader::kSize + 2) return {};
  return {configFrame.begin() + NfcGeneralHeader::kSize, configFrame.end() - 2};
}

}  // namespace

struct NfcBloc::DirectOp {
  DirectKind kind = DirectKind::Read;
  std::int64_t deviceId = 0;
  bool jumpNfcAck = false;
  bool newLibSupport = false;
  std::int64_t fwMin = 0;
  // Held-back write: the frame whose password the screen accepted, and the frame to write.
  std::vector<std::uint8_t> acceptedFrame;
  std::vector<std::uint8_t> writeFrame;

  bool writes() const { return kind == DirectKind::Write || kind == DirectKind::HeldBack; }
};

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
            startDirect({DirectKind::Read, e.deviceId, e.jumpNfcAck, e.newLibSupport, e.fwMin, {}, {}},
                        scope);
          },
          [&](const NfcEvent_WriteDirect& e) {
            startDirect(
                {DirectKind::Write, e.deviceId, e.jumpNfcAck, e.newLibSupport, e.fwMin, {}, {}},
                scope);
          },
          [&](const NfcEvent_ReadForPsw& e) {
            startDirect({DirectKind::ReadForPsw, e.deviceId, e.jumpNfcAck, false, 0, {}, {}}, scope);
          },
          [&](const NfcEvent_WriteHeldBack& e) {
            if (e.readFrame.size() < kMinConfigFrame ||
                e.writeFrame.size() < NfcGeneralHeader::kSize + 2) {
              logError("NfcBloc-> held-back write without its frames", kTag);
              finish(scope, NfcState_CommKO{t().wrongdatasize()});
              return;
            }
            startDirect({DirectKind::HeldBack, e.writeFrame[1], e.jumpNfcAck, false, 0,
                         e.readFrame, e.writeFrame},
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
                   writing(imageOf(e.writeFrame),
                           e.writeFrame.size() > 1 ? std::optional<std::int64_t>(e.writeFrame[1])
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

void NfcBloc::onStartSession(const EventScope& scope) {
  const bool available = services_.tagAccess->isAvailable();
  logError(std::string("Checking if NFC is available --> ") + (available ? "true" : "false"),
           "nfc_helper");
  if (!available) scope.emit(NfcState_NotAvailable{});
  const std::int64_t customer = customerId();
  for (NfcGeneralHeader* header :
       {&headers_->writecfgHeader, &headers_->readcfgHeader, &headers_->setPswHeader,
        &headers_->ReadcfgZEPDHeader, &headers_->WritecfgZEPDHeader}) {
    header->setCustomerID(customer);
  }
  const std::string flavor = services_.flavor ? services_.flavor->appFlavor : FlavorDefaults().appFlavor;
  logInfo("customerID is " + std::to_string(customer) + " from flavor " + flavor, kTag);
}

void NfcBloc::onCancel(const EventScope& scope) {
  stopSession(NfcStopMessage::error(t().canceledbyuser()));
  finish(scope, NfcState_CommKO{t().canceledbyuser()});
}

// ---- direct operations ----------------------------------------------------------------------

void NfcBloc::startDirect(const DirectOp& op, const EventScope& scope) {
  logInfo("NfcBloc-> Start Nfc DIRECT READ", kTag);
  if (op.kind != DirectKind::HeldBack) data_->ackBypass = op.jumpNfcAck;
  logWarning(std::string(op.jumpNfcAck ? "ACK Dialog is bypassed! (" : "ACK Dialog is NOT bypassed! (") +
                 (op.jumpNfcAck ? "true" : "false") + ")",
             kTag);
  // No NFC operation ends by time-out: it ends with the tag's answer, a session error or a cancel.
  logInfo("Timeout is bypassed", kTag);
  beginOperation();
  try {
    startSession(op.kind == DirectKind::Read ? t().reading() : t().writing(),
                 [this, op](const NfcTag&, const EventScope& s) {
                   logInfo("Timeout canceled", kTag);
                   buffRD_.clear();
                   data_->tagFound = now();
                   readRaw(NfcGeneralHeader::kSize + configPayload(),
                           [this, op](const std::vector<std::uint8_t>& frame, const EventScope& s2) {
                             onDirectFrame(op, frame, s2);
                           });
                   (void)s;
                 },
                 nullptr);
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{t().errorunknown()});
  }
}

void NfcBloc::onDirectFrame(const DirectOp& op, const std::vector<std::uint8_t>& frame,
                            const EventScope& scope) {
  logInfo("NfcBloc-> Stop Nfc DIRECT READ", kTag);
  if (frame.empty()) {
    stopSession(NfcStopMessage::error(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().errorwhilereading()});
    return;
  }
  // A read is over once the frame is in; a write keeps its session for the write step.
  const auto readCompleted = [&] { stopSession(NfcStopMessage::alert(t().readcompleted())); };
  if (!op.writes()) readCompleted();

  // Nothing is read out of a frame too short to hold the fields checked below.
  const std::size_t payload = configPayload();
  const std::size_t minimum = std::max(kMinConfigFrame, payload >= 2 ? payload - 2 : 0);
  if (frame.size() < minimum) {
    logError("readbuff lenght is >= payload lenght", kTag);
    readCompleted();
    finish(scope, NfcState_CommKO{t().wrongdatasize()});
    return;
  }

  if (op.kind == DirectKind::Read || op.kind == DirectKind::Write) {
    const std::int64_t fw = getFWrel(frame);
    logNewLib("Checking newLib: support=" + std::string(op.newLibSupport ? "true" : "false") +
                  " fwmin=" + std::to_string(op.fwMin) + " devicefw=" + std::to_string(fw),
              kTag);
    const bool wrongVariant = op.newLibSupport ? fw < op.fwMin : fw > op.fwMin;
    if (wrongVariant) {
      logInfo("something is wrong!", kTag);
      const std::int64_t first = op.deviceId;
      const std::int64_t second = op.deviceId * 10;
      const std::string firstName = descriptionName(first).value_or(t().unknown());
      const std::string secondName = descriptionName(second).value_or(t().unknown());
      readCompleted();
      if (op.newLibSupport) {
        finish(scope, NfcState_WrongDevice{secondName, firstName, first});
      } else {
        finish(scope, NfcState_WrongDevice{firstName, secondName, second});
      }
      return;
    }
    logInfo("all ok!", kTag);
  }
  if (!op.writes()) {
    logInfo("NfcBloc-> I'm reading only", kTag);
    buffRD_ = frame;
  }

  Crc16Helper::checkCrc16(frame, payload);
  if (!CheckID(frame, op.deviceId)) {
    readCompleted();
    emitWrongDevice(frame, op.deviceId, false, scope);
    return;
  }
  if (!CheckHWFW(frame)) {
    logError("wrong HW or FW version", kTag);
    readCompleted();
    finish(scope, NfcState_UnKwnownError{});
    return;
  }

  if (op.writes()) {
    writeDirect(op, frame, scope);
    return;
  }
  if (op.kind == DirectKind::ReadForPsw) {
    logWarning("reading for password", kTag);
    finish(scope, NfcState_ReadForPsw{buffRD_});
    return;
  }
  const std::uint8_t direction = frame[5];
  logInfo("NfcBloc-> Emit state <NfcState_ReadedContent> (direction=" + std::to_string(direction) +
              ")",
          kTag);
  if (direction == kAccepted || direction == kRequest) {
    logInfo("Take all buffer", kTag);
    finish(scope, NfcState_ReadedContent{frame});
  } else {
    logError("Direction is from wrong device", kTag);
    finish(scope, NfcState_PreviousOpError{});
  }
}

void NfcBloc::writeDirect(const DirectOp& op, std::vector<std::uint8_t> frame,
                          const EventScope& scope) {
  logInfo("NfcBloc-> Go to Write Step2 with " + std::to_string(data_->buffWR.size()) +
              " saved raw bytes",
          kTag);
  data_->writeStarted = now();
  const std::uint16_t password = NfcGeneralHeader::getPSW(frame);
  if (op.kind == DirectKind::HeldBack) {
    // The password was accepted for the frame read before: this must be the same device, still
    // protected by the same password; otherwise the screen asks again.
    buffRD_ = op.writeFrame;
    if (password != NfcGeneralHeader::getPSW(op.acceptedFrame)) {
      stopSession(NfcStopMessage::alert(t().readcompleted()));
      finish(scope, NfcState_ReadForPsw_iOS{frame, buffRD_});
      return;
    }
  } else {
    try {
      buffRD_ = NfcFrames::configWrite(headers_->writecfgHeader, op.deviceId, data_->buffWR);
    } catch (const std::invalid_argument& e) {
      logError(std::string("NfcBloc-> ") + e.what(), kTag);
      stopSession(NfcStopMessage::alert(t().readcompleted()));
      finish(scope, NfcState_CommKO{t().wrongdatasize()});
      return;
    }
    if (password != 0) {
      stopSession(NfcStopMessage::alert(t().readcompleted()));
      finish(scope, NfcState_ReadForPsw_iOS{frame, buffRD_});
      return;
    }
  }
  const std::span<const std::uint8_t> written(buffRD_);
  const std::uint16_t crc = static_cast<std::uint16_t>(written[written.size() - 2] |
                                                       (written[written.size() - 1] << 8));
  logInfo("NfcBloc-> Write CFG CRC: 0x" + hex16(crc), kTag);
  writeRaw(buffRD_, [this, op](bool ok, const EventScope& s) { onDirectWritten(op, ok, s); });
}

void NfcBloc::onDirectWritten(const DirectOp& op, bool written, const EventScope& scope) {
  logInfo("NfcBloc-> Stop Nfc WRITE Step2 Session for real", kTag);
  data_->writeEnded = now();
  if (!written) {
    stopSession(NfcStopMessage::error(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().errorwaitingack()});
    return;
  }
  const std::vector<std::uint8_t> image =
      op.kind == DirectKind::HeldBack ? imageOf(op.writeFrame) : data_->buffWR;
  if (op.jumpNfcAck) {
    stopSession(NfcStopMessage::alert(kOk));
    finish(scope, NfcState_WrittenContent{image});
    return;
  }
  // The device needs time to take the frame in; the loop keeps running meanwhile.
  const std::uint64_t operation = operation_;
  const std::weak_ptr<NfcBloc*> weak = self_;
  services_.postDelayed(kAckPause, [weak, operation, op] {
    queueStep(weak, operation, [op](NfcBloc& bloc, const EventScope&) {
      bloc.readRaw(kAnswerSize, [&bloc, op](const std::vector<std::uint8_t>& answer,
                                            const EventScope& s) { bloc.onDirectAck(op, answer, s); });
    });
  });
}

void NfcBloc::onDirectAck(const DirectOp& op, const std::vector<std::uint8_t>& answer,
                          const EventScope& scope) {
  logInfo("NfcBloc-> Stop WriteACK Session for real", kTag);
  data_->ackRead = now();
  if (answer.empty()) {
    stopSession(NfcStopMessage::error(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().errorwhilewriting()});
    return;
  }
  stopSession(NfcStopMessage::alert(kOk));
  logInfo("NfcBloc-> ACK: " + hexBytes(answer), kTag);
  logAnswerCrc(answer);
  const std::uint8_t direction = byteAt(answer, 5);
  if (answer.size() > 5 && direction == kAccepted) {
    logSuccess("NfcBloc-> ACK ok", kTag);
    finish(scope, NfcState_WrittenContent{op.kind == DirectKind::HeldBack ? imageOf(op.writeFrame)
                                                                          : data_->buffWR});
  } else {
    logError("NfcBloc-> ACK not ok (" + std::to_string(direction) + ")", kTag);
    finish(scope, NfcState_CRCerror{});
  }
}

void NfcBloc::emitWrongDevice(std::span<const std::uint8_t> frame, std::int64_t requestedId,
                              bool relay, const EventScope& scope) {
  logError("wrong device", kTag);
  const std::string requiredName = descriptionName(requestedId).value_or(t().unknown());
  logInfo("Required device: " + std::string(relay ? "required=" : "") +
              std::to_string(requestedId) + "->" + requiredName,
          kTag);
  const std::int64_t foundId = frame[1];
  std::string foundName;
  if (foundId >= kFamilyIdStart) {
    logInfo("I'm not confident here", kTag);
    foundName = std::string(requestedId == kFamilyOf101 ? kFamilyLabelOf101 : kFamilyLabel) +
                t().or_similar();
  } else {
    foundName = descriptionName(foundId).value_or(t().unknown());
  }
  logInfo("Read device: " + std::to_string(foundId) + "->" + foundName, kTag);
  if (relay) {
    finish(scope, NfcState_WrongDeviceToZEPD{requiredName, foundName, foundId});
  } else {
    finish(scope, NfcState_WrongDevice{requiredName, foundName, foundId});
  }
}

// ---- password write and separate acknowledgement ---------------------------------------------

void NfcBloc::startPasswordWrite(std::uint16_t password, const EventScope& scope) {
  logInfo("NfcBloc-> Start Nfc Write password Session for real", kTag);
  scope.emit(NfcState_OpInProgress{t().pswwriting()});
  logInfo("Timeout is bypassed", kTag);
  beginOperation();
  try {
    startSession(t().pswwriting(), [this, password](const NfcTag&, const EventScope&) {
      logInfo("Timeout canceled", kTag);
      std::vector<std::uint8_t> frame = NfcFrames::userPassword(headers_->setPswHeader, password);
      logInfo("Send special command: " + std::to_string(frame.size()) + " bytes", kTag);
      SendSpecialCmd(std::move(frame), [this, password](bool written, const EventScope& s) {
        if (!written) {
          // Nothing reached the device: the password is not set.
          logError("NfcBloc-> password frame not written", kTag);
          stopSession(NfcStopMessage::alert(t().wrongsomething()));
          finish(s, NfcState_CommKO{t().wrongsomething()});
          return;
        }
        if (data_->ackBypass) {
          stopSession(NfcStopMessage::alert(t().pswwritten()));
          finish(s, NfcState_OpDone{});
          return;
        }
        readRaw(kAnswerSize, [this, password](const std::vector<std::uint8_t>& answer,
                                              const EventScope& s2) {
          onPasswordAck(password, answer, s2);
        });
      });
    }, nullptr);
  } catch (const std::exception& e) {
    stopSession(NfcStopMessage::error(t().wrongsomething()));
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{"Exception while NFC psw writing"});
  }
}

void NfcBloc::onPasswordAck(std::uint16_t password, const std::vector<std::uint8_t>& answer,
                            const EventScope& scope) {
  if (answer.empty()) {
    logInfo("ACK is null", kTag);
    stopSession(NfcStopMessage::alert(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().wrongsomething()});
    return;
  }
  // The answer repeats the password: its length only.
  logInfo("ACK is: " + std::to_string(answer.size()) + " bytes", kTag);
  if (answer.size() >= 2 && answer[0] + 256 * answer[1] == password) {
    stopSession(NfcStopMessage::alert(t().pswwritten()));
    finish(scope, NfcState_OpDone{});
  } else {
    stopSession(NfcStopMessage::alert(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().wrongsomething()});
  }
}

void NfcBloc::startAckSession(const std::vector<std::uint8_t>& written, const EventScope& scope) {
  logInfo("NfcBloc-> Start Nfc WriteACK Session for real", kTag);
  beginOperation();
  try {
    startSession(
        t().waiting_device_ack(),
        [this, written](const NfcTag&, const EventScope&) {
          readRaw(kAnswerSize, [this, written](const std::vector<std::uint8_t>& answer,
                                               const EventScope& s) {
            onSeparateAck(written, answer, s);
          });
        },
        nullptr, true);
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{t().exceptionwr()});
  }
}

void NfcBloc::onSeparateAck(const std::vector<std::uint8_t>& written,
                            const std::vector<std::uint8_t>& answer, const EventScope& scope) {
  logInfo("NfcBloc-> Stop WriteACK Session for real", kTag);
  data_->ackRead = now();
  if (answer.empty()) {
    stopSession(NfcStopMessage::error(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().errorwhilewriting()});
    return;
  }
  stopSession(NfcStopMessage::alert(t().ackreceived()));
  logInfo("NfcBloc-> ACK: " + hexBytes(answer), kTag);
  logAnswerCrc(answer);
  const std::uint8_t direction = byteAt(answer, 5);
  if (answer.size() > 5 && direction == kAccepted) {
    logSuccess("NfcBloc-> ACK ok", kTag);
    finish(scope, NfcState_WrittenContent{written});
  } else if (answer.size() > 5 && direction == kNotForMe) {
    logError("NfcBloc-> device answered <it is not for me>", kTag);
    finish(scope, NfcState_PreviousOpError{});
  } else {
    logError("NfcBloc-> ACK not ok", kTag);
    finish(scope, NfcState_CRCerror{});
  }
}

// ---- relay ------------------------------------------------------------------------------------

void NfcBloc::startRelayRead(std::int64_t deviceId, const EventScope& scope) {
  beginOperation();
  try {
    startSession(t().reading(), [this, deviceId](const NfcTag&, const EventScope&) {
      buffRD_.clear();
      readRaw(NfcGeneralHeader::kSize + configPayload(),
              [this, deviceId](const std::vector<std::uint8_t>& frame, const EventScope& s) {
                onRelayFrame(deviceId, frame, s);
                logInfo("END of READ procedure through ZEPD", kTag);
              });
    }, nullptr);
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{t().errorunknown()});
  }
}

void NfcBloc::onRelayFrame(std::int64_t deviceId, const std::vector<std::uint8_t>& frame,
                           const EventScope& scope) {
  if (frame.empty()) {
    stopSession(NfcStopMessage::error(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().errorwhilereading()});
    return;
  }
  stopSession(NfcStopMessage::alert(t().readcompleted()));
  const std::size_t payload = configPayload();
  logInfo("READ from ZEPD OK [Header 16 bytes][Payload " + std::to_string(payload) + " bytes]",
          kTag);
  buffRD_ = frame;
  if (frame.size() < std::max(kMinConfigFrame, payload >= 2 ? payload - 2 : 0)) {
    logError("readbuff lenght is >= payload lenght", kTag);
    finish(scope, NfcState_CommKO{t().wrongdatasize()});
    return;
  }
  Crc16Helper::checkCrc16(frame, payload);
  if (!CheckID(frame, deviceId)) {
    emitWrongDevice(frame, deviceId, true, scope);
    return;
  }
  if (!CheckHWFW(frame)) {
    logError("wrong HW or FW version", kTag);
    finish(scope, NfcState_UnKwnownError{});
    return;
  }
  const std::uint8_t direction = frame[5];
  logInfo("NfcBloc-> Emit state <NfcState_ReadedContent> (direction=" + std::to_string(direction) +
              ")",
          kTag);
  if (direction == kAccepted || direction == kRequest) {
    logInfo("Take all buffer", kTag);
    finish(scope, NfcState_ReadedContent{frame});
  } else {
    logError("Direction is from wrong device", kTag);
    finish(scope, NfcState_PreviousOpError{});
  }
}

void NfcBloc::startRelayWrite(const NfcEvent_WriteThroughZEPD& event, const EventScope& scope) {
  beginOperation();
  try {
    startSession(t().writing(), [this, event](const NfcTag&, const EventScope& s) {
      try {
        buffRD_ = NfcFrames::relayWrite(headers_->WritecfgZEPDHeader, event.deviceId,
                                        event.cfgLength, event.dsqAddress, data_->buffWR);
      } catch (const std::invalid_argument& e) {
        logError(std::string("NfcBloc-> ") + e.what(), kTag);
        stopSession(NfcStopMessage::error(t().wrongsomething()));
        finish(s, NfcState_CommKO{t().wrongdatasize()});
        return;
      }
      const auto& header = headers_->WritecfgZEPDHeader.headerBytes();
      logInfo("Sending WR request to ZEPD: " + hexBytes(header), kTag);
      writeRaw(buffRD_, [this](bool written, const EventScope& s2) {
        if (written) {
          stopSession(NfcStopMessage::alert(kOk));
          finish(s2, NfcState_WrittenContentMaybe{});
        } else {
          stopSession(NfcStopMessage::error(t().wrongsomething()));
          finish(s2, NfcState_CommKO{t().errorunknown()});
        }
      });
    }, nullptr);
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{t().errorunknown()});
  }
}

void NfcBloc::startWhoIs(const EventScope& scope) {
  const bool available = services_.tagAccess->isAvailable();
  logError(std::string("Checking if NFC is available --> ") + (available ? "true" : "false"),
           "nfc_helper");
  if (!available) {
    scope.emit(NfcState_NotAvailable{});
    return;
  }
  scope.emit(NfcState_SearchNfc{});
  beginOperation();
  try {
    startSession(t().reading(), [this](const NfcTag& tag, const EventScope& s) {
      logSuccess("Tag discovered!", kTag);
      logInfo(tag.data, kTag);
      onWhoIsTag(s);
    }, nullptr);
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{t().errorunknown()});
  }
}

void NfcBloc::onWhoIsTag(const EventScope&) {
  std::vector<std::uint8_t> request = NfcFrames::whoIs(headers_->askIDHeader);
  logInfo("Sending ASK ID request to ZEPD: " + hexBytes(request), kTag);
  writeRaw(std::move(request), [this](bool written, const EventScope& s) {
    if (!written) {
      stopSession(NfcStopMessage::error(t().wrongsomething()));
      finish(s, NfcState_CommKO{t().errorunknown()});
      return;
    }
    stopSession(NfcStopMessage::alert(kOk));
    s.emit(NfcState_ChangeAlert{});
    try {
      startSession(t().reading(), [this](const NfcTag&, const EventScope&) {
        buffRD_.clear();
        logInfo("Waiting answer", kTag);
        readRaw(kAnswerSize, [this](const std::vector<std::uint8_t>& answer, const EventScope& s2) {
          onWhoIsAnswer(answer, s2);
          logInfo("END of READ ID procedure through ZEPD", kTag);
        });
      }, nullptr);
    } catch (const std::exception& e) {
      logError(std::string("Error (") + e.what() + ")", kTag);
      stopSession(NfcStopMessage::alert(t().wrongsomething()));
      finish(s, NfcState_CommKO{t().errorwhilereading()});
    }
  });
}

void NfcBloc::onWhoIsAnswer(const std::vector<std::uint8_t>& answer, const EventScope& scope) {
  if (answer.empty()) {
    stopSession(NfcStopMessage::error(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().errorwhilereading()});
    return;
  }
  stopSession(NfcStopMessage::alert(t().readcompleted()));
  logInfo("READ from ZEPD OK", kTag);
  buffRD_ = answer;
  Crc16Helper::checkCrc16(answer, configPayload());
  if (answer.size() > 5 && answer[5] == kAccepted) {
    const std::int64_t id = answer[1];
    if (const auto name = descriptionName(id)) {
      logInfo("Device ID=" + std::to_string(id) + " name=" + *name, kTag);
      finish(scope, NfcState_DeviceFound{*name, id});
    } else {
      finish(scope, NfcState_DeviceUnknown{});
    }
  } else {
    logError("OP Unsuccessful", kTag);
    finish(scope, NfcState_Timeout{});
  }
}

// ---- NFC test and value answer ----------------------------------------------------------------

void NfcBloc::startTest(const EventScope& scope) {
  const bool available = services_.tagAccess->isAvailable();
  logError(std::string("Checking if NFC is available --> ") + (available ? "true" : "false"),
           "nfc_helper");
  if (!available) {
    scope.emit(NfcState_NotAvailable{});
    return;
  }
  scope.emit(NfcState_TestNfc{});
  beginOperation();
  try {
    startSession(t().reading(),
                 [this](const NfcTag& tag, const EventScope& s) { onTestTag(tag, s); }, nullptr);
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{t().errorunknown()});
  }
}

void NfcBloc::onTestTag(const NfcTag& tag, const EventScope& scope) {
  logSuccess("Tag discovered!", kTag);
  logInfo(tag.data, kTag);
  std::string text = kTagNotReadable;
  if (tag.ndef && !tag.ndef->records.empty()) {
    text = textOfBytes(tag.ndef->records.front().payload);
    logInfo("tag value=" + text, kTag);
  }
  scope.emit(NfcState_TestNfcOK{text});
  stopSession(NfcStopMessage::alert(kOk));
  endOperation();
}

void NfcBloc::startValueRead(const EventScope& scope) {
  logInfo("NfcBloc-> Start Nfc ReadValue Session for real", kTag);
  beginOperation();
  try {
    startSession(
        "",
        [this](const NfcTag&, const EventScope&) {
          readRaw(kValueAnswerSize, [this](const std::vector<std::uint8_t>& value,
                                           const EventScope& s) {
            logInfo("NfcBloc-> Stop Session for real", kTag);
            stopSession(NfcStopMessage::none());
            if (value.empty()) {
              finish(s, NfcState_CommKO{"Error while reading Temp"});
            } else {
              finish(s, NfcState_ReadedTemp{value});
            }
          });
        },
        [this](const std::string& error, const EventScope& s) {
          logError("NFC session error: " + error, kTag);
          sessionOpen_ = false;  // the platform ended it
          finish(s, NfcState_CommKO{"Op canceled by user"});
        });
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{"Error while reading Temp"});
  }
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

void NfcBloc::readRaw(std::size_t count,
                      std::function<void(const std::vector<std::uint8_t>&, const EventScope&)> then) {
  const std::uint64_t operation = operation_;
  const std::weak_ptr<NfcBloc*> weak = self_;
  services_.tagAccess->readNfcRaw(count, [weak, operation, then](std::vector<std::uint8_t> bytes) {
    queueStep(weak, operation, [then, bytes = std::move(bytes)](NfcBloc&, const EventScope& s) {
      then(bytes, s);
    });
  });
}

void NfcBloc::writeRaw(std::vector<std::uint8_t> frame,
                       std::function<void(bool, const EventScope&)> then) {
  const std::uint64_t operation = operation_;
  const std::weak_ptr<NfcBloc*> weak = self_;
  services_.tagAccess->writeNfcRaw(std::move(frame), [weak, operation, then](bool written) {
    queueStep(weak, operation, [then, written](NfcBloc&, const EventScope& s) { then(written, s); });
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
    const auto device = OrvDevice::getFromJsonAsset(
        "assets/configs/devs/" + std::to_string(id) + ".json",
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
