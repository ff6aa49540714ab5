// NfcBloc: relay read and write, relay who-is, the NFC test and the value answer.
#include <stdexcept>
#include <utility>

#include "i18n/strings.h"
#include "nfc/bloc_nfc.h"
#include "nfc/bloc_nfc_support.h"
#include "nfc/ndef_text.h"
#include "nfc/nfc_frames.h"

namespace ixa {

using namespace bloc_nfc_detail;

// ---- relay ------------------------------------------------------------------------------------

void NfcBloc::startRelayRead(std::int64_t deviceId, const EventScope& scope) {
  beginOperation();
  try {
    startSession(
        t().reading(),
        [this, deviceId](const NfcTag&, const EventScope&) {
          buffRD_.clear();
          // No request is written in this session; it only reads, and the frame is then checked
          // against the captured device id.
          readRaw(NfcGeneralHeader::kSize + configPayload(),
                  [this, deviceId](const std::vector<std::uint8_t>& frame, const EventScope& s) {
                    onRelayFrame(deviceId, frame, s);
                    logInfo("END of READ procedure through ZEPD", kTag);
                  });
        },
        nullptr);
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
  // Closed before the checks, since nothing is written afterwards. That is why the error branches
  // below only finish, whereas onDirectFrame has to close a write's session in each of them.
  stopSession(NfcStopMessage::alert(t().readcompleted()));
  const std::size_t payload = configPayload();
  logInfo("READ from ZEPD OK [Header 16 bytes][Payload " + std::to_string(payload) + " bytes]",
          kTag);
  // Stored before the length check, so buffRD_ also holds a frame that is then refused as too
  // short.
  buffRD_ = frame;
  // The same floor as for a direct read: with a payload of 100, at least 98 bytes are needed, or
  // kMinConfigFrame if that is larger. It must come before CheckID and finishRead, which rely on
  // the header fields being there.
  if (frame.size() < std::max(kMinConfigFrame, payload >= 2 ? payload - 2 : 0)) {
    logError("readbuff lenght is >= payload lenght", kTag);
    finish(scope, NfcState_CommKO{t().wrongdatasize()});
    return;
  }
  Crc16Helper::checkCrc16(frame, payload);
  if (!CheckID(frame, deviceId)) {
    // The true selects the relay's own wrong-device state, so the screen can tell it from that of
    // a direct read.
    emitWrongDevice(frame, deviceId, true, scope);
    return;
  }
  if (!CheckHWFW(frame)) {
    logError("wrong HW or FW version", kTag);
    finish(scope, NfcState_UnKwnownError{});
    return;
  }
  finishRead(frame, scope);
}

void NfcBloc::startRelayWrite(const NfcEvent_WriteThroughZEPD& event, const EventScope& scope) {
  beginOperation();
  try {
    startSession(
        t().writing(),
        [this, event](const NfcTag&, const EventScope& s) {
          // Caught inside the handler so that an image that does not fit is reported as a wrong
          // data size and the open session is closed. The outer catch would report only an unknown
          // error and does not close the session.
          try {
            buffRD_ = NfcFrames::relayWrite(headers_->WritecfgZEPDHeader, event.deviceId,
                                            event.cfgLength, event.dsqAddress, data_->buffWR);
          } catch (const std::invalid_argument& e) {
            logError(std::string("NfcBloc-> ") + e.what(), kTag);
            stopSession(NfcStopMessage::error(t().wrongsomething()));
            finish(s, NfcState_CommKO{t().wrongdatasize()});
            return;
          }
          // Only the header goes to the log, not the configuration image that follows it in the
          // frame.
          const auto& header = headers_->WritecfgZEPDHeader.headerBytes();
          logInfo("Sending WR request to ZEPD: " + hexBytes(header), kTag);
          writeRaw(buffRD_, [this](bool written, const EventScope& s2) {
            // True says that the frame was written to the tag, not that the target device took it.
            // No answer is read here, hence a state that leaves the result open.
            if (written) {
              stopSession(NfcStopMessage::alert(kOk));
              finish(s2, NfcState_WrittenContentMaybe{});
            } else {
              stopSession(NfcStopMessage::error(t().wrongsomething()));
              finish(s2, NfcState_CommKO{t().errorunknown()});
            }
          });
        },
        nullptr);
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{t().errorunknown()});
  }
}

void NfcBloc::startWhoIs(const EventScope& scope) {
  // Checked before anything is emitted or opened; when it fails, no search state appears and no
  // operation begins.
  if (!checkAvailable(scope)) return;
  scope.emit(NfcState_SearchNfc{});
  beginOperation();
  try {
    startSession(
        t().reading(),
        [this](const NfcTag& tag, const EventScope& s) {
          logSuccess("Tag discovered!", kTag);
          logInfo(tag.data, kTag);
          // The who-is takes two sessions: onWhoIsTag writes the request in this one, closes it
          // and opens a second one to fetch the answer.
          onWhoIsTag(s);
        },
        nullptr);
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
    // The first session has to be closed before the second is started. No new beginOperation
    // follows, so both sessions belong to the operation begun in startWhoIs.
    stopSession(NfcStopMessage::alert(kOk));
    s.emit(NfcState_ChangeAlert{});
    // This runs in the write's callback, so a failure to open the second session is handled here,
    // where it can be reported as a reading error.
    try {
      startSession(
          t().reading(),
          [this](const NfcTag&, const EventScope&) {
            buffRD_.clear();
            logInfo("Waiting answer", kTag);
            readRaw(kAnswerSize,
                    [this](const std::vector<std::uint8_t>& answer, const EventScope& s2) {
                      onWhoIsAnswer(answer, s2);
                      logInfo("END of READ ID procedure through ZEPD", kTag);
                    });
          },
          nullptr);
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
  // The length test protects both indexed reads, byte 5 for the direction and byte 1 for the id.
  if (answer.size() > 5 && answer[5] == kAccepted) {
    const std::int64_t id = answer[1];
    // An id without a description is still a valid answer: it gives the unknown-device state, not
    // an error.
    if (const auto name = descriptionName(id)) {
      logInfo("Device ID=" + std::to_string(id) + " name=" + *name, kTag);
      finish(scope, NfcState_DeviceFound{*name, id});
    } else {
      finish(scope, NfcState_DeviceUnknown{});
    }
  } else {
    logError("OP Unsuccessful", kTag);
    // No timer is involved: this state stands for an answer of five bytes or fewer, or one whose
    // direction is not the accepted one.
    finish(scope, NfcState_Timeout{});
  }
}

// ---- NFC test and value answer ----------------------------------------------------------------

void NfcBloc::startTest(const EventScope& scope) {
  if (!checkAvailable(scope)) return;
  scope.emit(NfcState_TestNfc{});
  beginOperation();
  try {
    startSession(
        t().reading(), [this](const NfcTag& tag, const EventScope& s) { onTestTag(tag, s); },
        nullptr);
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{t().errorunknown()});
  }
}

void NfcBloc::onTestTag(const NfcTag& tag, const EventScope& scope) {
  logSuccess("Tag discovered!", kTag);
  logInfo(tag.data, kTag);
  // Shown when the tag has no NDEF message or one without records. Otherwise only the first record
  // is shown, and if its text is empty, the empty text replaces this one.
  std::string text = kTagNotReadable;
  if (tag.ndef && !tag.ndef->records.empty()) {
    text = ndefRecordShownText(tag.ndef->records.front());
    logInfo("tag value=" + text, kTag);
  }
  scope.emit(NfcState_TestNfcOK{text});
  stopSession(NfcStopMessage::alert(kOk));
  // This path emits its state directly and does not go through finish, so it has to end the
  // operation itself.
  endOperation();
}

void NfcBloc::startValueRead(const EventScope& scope) {
  logInfo("NfcBloc-> Start Nfc ReadValue Session for real", kTag);
  beginOperation();
  try {
    startSession(
        "",
        [this](const NfcTag&, const EventScope&) {
          readRaw(kValueAnswerSize,
                  [this](const std::vector<std::uint8_t>& value, const EventScope& s) {
                    logInfo("NfcBloc-> Stop Session for real", kTag);
                    stopSession(NfcStopMessage::none());
                    // Only an empty answer is an error. Any other is passed on as raw bytes,
                    // without a length check or decoding, so the receiver must check the size.
                    if (value.empty()) {
                      finish(s, NfcState_CommKO{"Error while reading Temp"});
                    } else {
                      finish(s, NfcState_ReadedTemp{value});
                    }
                  });
        },
        [this](const std::string& error, const EventScope& s) {
          // Unlike the other sessions started here, which pass nullptr, this one handles session
          // errors itself. Whatever the error was, the screen is told that the user cancelled; the
          // actual text goes only to the log.
          logError("NFC session error: " + error, kTag);
          sessionOpen_ = false;  // the platform ended it
          finish(s, NfcState_CommKO{"Op canceled by user"});
        });
  } catch (const std::exception& e) {
    logError(std::string("NfcBloc-> Exception ") + e.what(), kTag);
    finish(scope, NfcState_CommKO{"Error while reading Temp"});
  }
}

}  // namespace ixa
