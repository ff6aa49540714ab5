// NfcBloc: the operations on a device's own tag.
#include <stdexcept>
#include <utility>

#include "i18n/strings.h"
#include "nfc/bloc_nfc.h"
#include "nfc/bloc_nfc_support.h"
#include "nfc/nfc_frames.h"

namespace ixa {

using namespace bloc_nfc_detail;

// ---- direct operations ----------------------------------------------------------------------

void NfcBloc::startDirect(const DirectOp& op, const EventScope& scope) {
  logInfo("NfcBloc-> Start Nfc DIRECT READ", kTag);
  // A held-back write leaves ackBypass as the last other operation set it. The flag outlives this
  // call: startPasswordWrite takes no such option of its own and reads it from here, so the read
  // before a password change decides whether the password's answer is awaited.
  if (op.kind != DirectKind::HeldBack) data_->ackBypass = op.jumpNfcAck;
  logWarning(
      std::string(op.jumpNfcAck ? "ACK Dialog is bypassed! (" : "ACK Dialog is NOT bypassed! (") +
          (op.jumpNfcAck ? "true" : "false") + ")",
      kTag);
  // No NFC operation ends by time-out: it ends with the tag's answer, a session error or a cancel.
  logInfo("Timeout is bypassed", kTag);
  beginOperation();
  try {
    // The handler copies op, because it is a reference parameter that may be gone when a tag is
    // found. From there the path is readRaw, onDirectFrame and then, for the kinds that write,
    // writeDirect and onDirectWritten, all within this one session.
    startSession(
        op.kind == DirectKind::Read ? t().reading() : t().writing(),
        [this, op](const NfcTag&, const EventScope&) {
          logInfo("Timeout canceled", kTag);
          // Emptied before the read, so that a read that fails cannot leave the frame of an
          // earlier operation in buffRD_.
          buffRD_.clear();
          data_->tagFound = now();
          readRaw(NfcGeneralHeader::kSize + configPayload(),
                  [this, op](const std::vector<std::uint8_t>& frame, const EventScope& s2) {
                    onDirectFrame(op, frame, s2);
                  });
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
  // A read closes its session here, before any check. A write still has it open, so each failed
  // check below calls readCompleted before it finishes; a new early return must do the same or the
  // write's session stays open.
  if (!op.writes()) readCompleted();

  // Nothing is read out of a frame too short to hold the fields checked below.
  const std::size_t payload = configPayload();
  // The floor is the larger of kMinConfigFrame and the payload less two bytes. The test for
  // payload >= 2 is needed because the subtraction is unsigned: a payload of 1 would wrap to a
  // huge minimum and every frame would be refused.
  const std::size_t minimum = std::max(kMinConfigFrame, payload >= 2 ? payload - 2 : 0);
  if (frame.size() < minimum) {
    logError("readbuff lenght is >= payload lenght", kTag);
    readCompleted();
    finish(scope, NfcState_CommKO{t().wrongdatasize()});
    return;
  }

  // Only these two kinds are checked against a firmware limit. The events for a password read and
  // a held-back write carry no newLibSupport or fwMin, and with the defaults (false and 0) any
  // firmware above 0 would count as the wrong variant.
  if (op.kind == DirectKind::Read || op.kind == DirectKind::Write) {
    const std::int64_t fw = getFWrel(frame);
    logNewLib("Checking newLib: support=" + std::string(op.newLibSupport ? "true" : "false") +
                  " fwmin=" + std::to_string(op.fwMin) + " devicefw=" + std::to_string(fw),
              kTag);
    // fwMin itself passes on both sides. With fwMin 5, a request with newLibSupport refuses
    // firmware 4 and takes 5 and up; one without it takes up to 5 and refuses 6.
    const bool wrongVariant = op.newLibSupport ? fw < op.fwMin : fw > op.fwMin;
    if (wrongVariant) {
      logInfo("something is wrong!", kTag);
      const std::int64_t first = op.deviceId;
      // The other variant's id is ten times the requested one, so 12 pairs with 120. The states
      // below keep the order used by emitWrongDevice: required name, found name, found id. With
      // newLibSupport the name of 120 is the required one and 12 is reported as found; without it
      // the roles swap.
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
    // Only reads keep the frame here. For a write, writeDirect fills buffRD_ with the frame to be
    // sent, so the member means "last read" or "to be written" depending on the kind.
    buffRD_ = frame;
  }

  Crc16Helper::checkCrc16(frame, payload);
  // The id is compared before the versions, so a different model is reported by name and not as an
  // unknown error. emitWrongDevice only emits the state, which is why the session is closed first.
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
    // The session is still open at this point, and writeDirect takes over the duty to close it on
    // each of its ways out.
    writeDirect(op, frame, scope);
    return;
  }
  if (op.kind == DirectKind::ReadForPsw) {
    logWarning("reading for password", kTag);
    finish(scope, NfcState_ReadForPsw{buffRD_});
    return;
  }
  finishRead(frame, scope);
}

void NfcBloc::finishRead(const std::vector<std::uint8_t>& frame, const EventScope& scope) {
  // Indexed without a length test: both callers, onDirectFrame and onRelayFrame, must have applied
  // the minimum frame size first.
  const std::uint8_t direction = frame[5];
  logInfo(
      "NfcBloc-> Emit state <NfcState_ReadedContent> (direction=" + std::to_string(direction) + ")",
      kTag);
  // Both directions count as a readable configuration, and the state then carries the whole frame,
  // header included, not just the image.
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
  // Taken from the frame read a moment ago in this session, so the decision to write rests on the
  // tag now present and not on an earlier read.
  const std::uint16_t password = NfcGeneralHeader::getPSW(frame);
  if (op.kind == DirectKind::HeldBack) {
    // The password was accepted for the frame read before: this must be the same device, still
    // protected by the same password; otherwise the screen asks again.
    buffRD_ = op.writeFrame;
    if (password != NfcGeneralHeader::getPSW(op.acceptedFrame)) {
      stopSession(NfcStopMessage::alert(t().readcompleted()));
      // The state hands out the frame just read together with the one still to be written. The
      // screen can send both back as NfcEvent_WriteHeldBack, and the new frame then becomes the
      // one whose password is compared.
      finish(scope, NfcState_ReadForPsw_iOS{frame, buffRD_});
      return;
    }
  } else {
    try {
      // The frame is built before the password is looked at, because the held-back state below has
      // to carry it complete. An image that configWrite refuses with invalid_argument ends as a
      // wrong data size, with nothing written.
      buffRD_ = NfcFrames::configWrite(headers_->writecfgHeader, op.deviceId, data_->buffWR);
    } catch (const std::invalid_argument& e) {
      logError(std::string("NfcBloc-> ") + e.what(), kTag);
      stopSession(NfcStopMessage::alert(t().readcompleted()));
      finish(scope, NfcState_CommKO{t().wrongdatasize()});
      return;
    }
    // Zero means no user password, and the write goes on in this session. With any other value
    // nothing is sent: the session closes and the finished frame waits for the screen to accept
    // the password.
    if (password != 0) {
      stopSession(NfcStopMessage::alert(t().readcompleted()));
      finish(scope, NfcState_ReadForPsw_iOS{frame, buffRD_});
      return;
    }
  }
  const std::span<const std::uint8_t> written(buffRD_);
  // The last two bytes of the frame, low byte first: 34 12 is logged as 0x1234. The value serves
  // the log only.
  const std::uint16_t crc =
      static_cast<std::uint16_t>(written[written.size() - 2] | (written[written.size() - 1] << 8));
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
  // The reported image must match what was sent. A held-back write sent op.writeFrame, not
  // data_->buffWR, so the image is cut out of that frame by dropping the header and the two
  // closing bytes: kSize + 102 bytes give an image of 100.
  const std::vector<std::uint8_t> image =
      op.kind == DirectKind::HeldBack ? imageOf(op.writeFrame) : data_->buffWR;
  // Without the acknowledgement, a successful write to the tag is enough to report the content as
  // written; no answer is read.
  if (op.jumpNfcAck) {
    stopSession(NfcStopMessage::alert(kOk));
    finish(scope, NfcState_WrittenContent{image});
    return;
  }
  // The device needs time to take the frame in; the loop keeps running meanwhile.
  const std::uint64_t operation = operation_;
  // The pause may outlast the bloc or this operation. The callback therefore captures a weak
  // handle and the operation number taken now, never this, and the step works on the bloc
  // reference that queueStep passes in.
  const std::weak_ptr<NfcBloc*> weak = self_;
  services_.postDelayed(kAckPause, [weak, operation, op] {
    queueStep(weak, operation, [op](NfcBloc& bloc, const EventScope&) {
      bloc.readRaw(kAnswerSize,
                   [&bloc, op](const std::vector<std::uint8_t>& answer, const EventScope& s) {
                     bloc.onDirectAck(op, answer, s);
                   });
    });
  });
}

bool NfcBloc::takeAck(const std::vector<std::uint8_t>& answer, const std::string& alertText,
                      const EventScope& scope) {
  logInfo("NfcBloc-> Stop WriteACK Session for real", kTag);
  data_->ackRead = now();
  // The session is closed on both outcomes. On false the final state has already been emitted, so
  // the caller must return at once. True means only that some bytes came back; the caller still
  // has to judge the direction byte, after the alert has been shown.
  if (answer.empty()) {
    stopSession(NfcStopMessage::error(t().wrongsomething()));
    finish(scope, NfcState_CommKO{t().errorwhilewriting()});
    return false;
  }
  stopSession(NfcStopMessage::alert(alertText));
  return true;
}

void NfcBloc::onDirectAck(const DirectOp& op, const std::vector<std::uint8_t>& answer,
                          const EventScope& scope) {
  if (!takeAck(answer, kOk, scope)) return;
  logInfo("NfcBloc-> ACK: " + hexBytes(answer), kTag);
  logAnswerCrc(answer);
  const std::uint8_t direction = byteAt(answer, 5);
  // byteAt yields 0 for a missing byte, so the length test keeps a short answer from being judged
  // by that 0. An answer of five bytes ends as a CRC error whatever value kAccepted has.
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
  // The id is a single byte of the header, so it lies between 0 and 255.
  const std::int64_t foundId = frame[1];
  std::string foundName;
  // An id of 199 is still looked up by name, while 200 gets a family label. The label follows the
  // requested id, not the found one: asking for 101 and finding 210 shows kFamilyLabelOf101 with
  // the "or similar" text, and the state still carries 210.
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
    startSession(
        t().pswwriting(),
        [this, password](const NfcTag&, const EventScope&) {
          logInfo("Timeout canceled", kTag);
          std::vector<std::uint8_t> frame =
              NfcFrames::userPassword(headers_->setPswHeader, password);
          // Only the length is logged, since the frame contains the password.
          logInfo("Send special command: " + std::to_string(frame.size()) + " bytes", kTag);
          SendSpecialCmd(std::move(frame), [this, password](bool written, const EventScope& s) {
            if (!written) {
              // Nothing reached the device: the password is not set.
              logError("NfcBloc-> password frame not written", kTag);
              stopSession(NfcStopMessage::alert(t().wrongsomething()));
              finish(s, NfcState_CommKO{t().wrongsomething()});
              return;
            }
            // Set by the last direct operation that was not a held-back write. When it is true,
            // the successful write alone counts as done and the session closes without reading an
            // answer.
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
        },
        nullptr);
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
  // The password comes back low byte first: for 0x1234 (4660) the answer must begin with 34 12, as
  // 52 + 256 * 18 = 4660. The sum is computed as int and reaches at most 65535, so it cannot
  // overflow. Bytes after the second are not looked at.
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
          // Nothing is sent in this session. The bytes in written are carried along only to be
          // reported back unchanged if the answer is positive.
          readRaw(kAnswerSize,
                  [this, written](const std::vector<std::uint8_t>& answer, const EventScope& s) {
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
  if (!takeAck(answer, t().ackreceived(), scope)) return;
  logInfo("NfcBloc-> ACK: " + hexBytes(answer), kTag);
  logAnswerCrc(answer);
  const std::uint8_t direction = byteAt(answer, 5);
  // An answer has three outcomes here: accepted, addressed to another device, or anything else,
  // including one too short to hold byte 5, which counts as a CRC error. onDirectAck does not tell
  // the second case apart.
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

}  // namespace ixa
