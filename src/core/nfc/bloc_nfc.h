#pragma once
// NfcBloc: runs every NFC operation. Screens post NfcEvent values and draw the NfcState values it
// emits; for each operation it opens a session on the NFC tag access, waits for the user to bring
// the reader to the tag, exchanges frames, checks what came back and closes the session with a
// message.
//
// Guarantees:
// - events are handled one at a time; an event that starts a session ends once the session is
//   started, so NfcEvent_OpCanceledByUser is handled while a session waits for the tag;
// - the tag's answers (discovery, session errors, raw reads and writes, timers) run in turn with
//   the events, and only while their operation is the running one: after a cancel, a final state
//   or a newer operation, a late answer does nothing and nothing more reaches the tag;
// - each operation ends in exactly one final state, and its session is closed once;
// - the pause before reading a write's acknowledgement is a timer: events (a cancel among them)
//   keep being handled during it;
// - a state equal to the last one emitted is not emitted again;
// - no password and no frame that holds one reaches the log: such frames show their length.
// Log lines carry the unit tag "bloc_nfc".
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nfc/nfc_event.h"
#include "nfc/nfc_state.h"
#include "nfc/nfc_tag_access.h"
#include "nfc/nfc_timers.h"
#include "nfc/nfc_working_data.h"
#include "nfc_management/nfc_command_headers.h"
#include "utils/closable_bloc.h"
#include "utils/global_var.h"

namespace ixa {

// What the machine reaches outside itself. `tagAccess` and `postDelayed` must be set.
struct NfcBlocServices {
  std::shared_ptr<NfcTagAccess> tagAccess;
  PostDelayedFn postDelayed;
  // Absent: the process-wide working data and command headers.
  std::shared_ptr<NfcWorkingData> data;
  std::shared_ptr<NfcCommandHeaders> headers;
  // Flavour of the customer number and of the descriptions folder; absent: the selected one.
  std::optional<CustomDefaults> flavor;
  // Clock of the time stamps; absent: the system clock.
  std::function<TimeStamp()> now;
};

class NfcBloc final : public ClosableBloc<NfcState, NfcEvent> {
 public:
  // Before reading the acknowledgement of a direct write, the device gets this long to answer.
  static constexpr std::chrono::milliseconds kAckPause{3000};
  // Frame bytes the machine reads out of a configuration frame: device id (1), direction (5),
  // hardware and firmware release (18, 19), user password (38, 39).
  static constexpr std::size_t kMinConfigFrame = 40;
  // Size of an answer header and of a value answer.
  static constexpr std::size_t kAnswerSize = 16;
  static constexpr std::size_t kValueAnswerSize = 18;
  // Text of a test tag without a readable NDEF record.
  static constexpr const char* kTagNotReadable = "Tag not readable\n Your device is ok anymore";

  // Starts at NfcState_Idle. Throws std::invalid_argument when a service is missing.
  NfcBloc(PostFn post, NfcBlocServices services);
  // Closes a session still open.
  ~NfcBloc() override;

  // As ClosableBloc::close, and the running session is closed: nothing more reaches the tag.
  void close();

  // The check of a configuration frame: byte 1 is `id`.
  static bool CheckID(std::span<const std::uint8_t> frame, std::int64_t id);
  // Hardware and firmware release (bytes 18 and 19) both non-zero.
  static bool CheckHWFW(std::span<const std::uint8_t> frame);
  // Firmware release (byte 19); 0 when the frame is too short.
  static int getFWrel(std::span<const std::uint8_t> frame);

  // The working data this machine uses (the device manager reads the time stamps).
  const NfcWorkingData& workingData() const noexcept { return *data_; }

 protected:
  void mapEventToState(const NfcEvent& event, EventScope scope) override;

 private:
  enum class DirectKind { Read, Write, ReadForPsw, HeldBack };
  struct DirectOp;
  // A tag answer to handle in turn with the events, as part of one operation.
  using Step = std::function<void(NfcBloc&, const EventScope&)>;

  // Intake: working data and the first state of each event group.
  void intake(const NfcEvent& event, const EventScope& scope);

  void onStartSession(const EventScope& scope);
  void onCancel(const EventScope& scope);
  void startDirect(const DirectOp& op, const EventScope& scope);
  void onDirectFrame(const DirectOp& op, const std::vector<std::uint8_t>& frame,
                     const EventScope& scope);
  void writeDirect(const DirectOp& op, std::vector<std::uint8_t> frame, const EventScope& scope);
  void onDirectWritten(const DirectOp& op, bool written, const EventScope& scope);
  void onDirectAck(const DirectOp& op, const std::vector<std::uint8_t>& answer,
                   const EventScope& scope);
  void startPasswordWrite(std::uint16_t password, const EventScope& scope);
  void onPasswordAck(std::uint16_t password, const std::vector<std::uint8_t>& answer,
                     const EventScope& scope);
  void startAckSession(const std::vector<std::uint8_t>& written, const EventScope& scope);
  void onSeparateAck(const std::vector<std::uint8_t>& written,
                     const std::vector<std::uint8_t>& answer, const EventScope& scope);
  void startRelayRead(std::int64_t deviceId, const EventScope& scope);
  void onRelayFrame(std::int64_t deviceId, const std::vector<std::uint8_t>& frame,
                    const EventScope& scope);
  void startRelayWrite(const NfcEvent_WriteThroughZEPD& event, const EventScope& scope);
  void startWhoIs(const EventScope& scope);
  void onWhoIsTag(const EventScope& scope);
  void onWhoIsAnswer(const std::vector<std::uint8_t>& answer, const EventScope& scope);
  void startTest(const EventScope& scope);
  void onTestTag(const NfcTag& tag, const EventScope& scope);
  void startValueRead(const EventScope& scope);

  // A new operation, replacing any running one (whose answers are ignored from now on).
  void beginOperation();
  // The running operation ended with its final state: later answers are ignored.
  void endOperation();
  // Starts a session of the running operation. Its answers run as steps; `onError` empty: the
  // common error handler; `noErrorHandler`: none at all. Throws NfcSessionError.
  void startSession(const std::string& alertText,
                    std::function<void(const NfcTag&, const EventScope&)> onTag,
                    std::function<void(const std::string&, const EventScope&)> onError,
                    bool noErrorHandler = false);
  void stopSession(const NfcStopMessage& message);
  void readRaw(std::size_t count,
               std::function<void(const std::vector<std::uint8_t>&, const EventScope&)> then);
  void writeRaw(std::vector<std::uint8_t> frame, std::function<void(bool, const EventScope&)> then);
  // Writes a special-command frame (logged by length when it carries a password).
  void SendSpecialCmd(std::vector<std::uint8_t> frame,
                      std::function<void(bool, const EventScope&)> then);
  // Queues `step` as part of `operation`; nothing when the machine is gone. It runs only if that
  // operation is still the running one when its turn comes.
  static void queueStep(const std::weak_ptr<NfcBloc*>& weak, std::uint64_t operation, Step step);
  // The common error handler: the session failed or the user dismissed it.
  void onSessionError(const std::string& error, const EventScope& scope);
  // Emits the final state and ends the operation.
  void finish(const EventScope& scope, NfcState state);
  // Logs whether the reader is available; false after emitting NfcState_NotAvailable.
  bool checkAvailable(const EventScope& scope) const;
  // Ends a configuration read with the frame, when its direction byte says it comes from a device.
  void finishRead(const std::vector<std::uint8_t>& frame, const EventScope& scope);
  // The start of an acknowledgement answer: records its time and stops the session with
  // `alertText`; an empty answer ends the operation in CommKO and gives false.
  bool takeAck(const std::vector<std::uint8_t>& answer, const std::string& alertText,
               const EventScope& scope);

  // Wrong device (also used by the relay read): the required and found names, then the state.
  void emitWrongDevice(std::span<const std::uint8_t> frame, std::int64_t requestedId, bool relay,
                       const EventScope& scope);
  // The name of description `id`, or nothing when it cannot be loaded.
  std::optional<std::string> descriptionName(std::int64_t id) const;
  std::int64_t customerId() const;
  TimeStamp now() const;
  std::size_t configPayload() const;

  NfcBlocServices services_;
  std::shared_ptr<NfcWorkingData> data_;
  std::shared_ptr<NfcCommandHeaders> headers_;
  std::vector<std::uint8_t> buffRD_;
  // The running operation (0: none) and whether its session is open.
  std::uint64_t operation_ = 0;
  std::uint64_t lastOperation_ = 0;
  bool sessionOpen_ = false;
  std::map<std::uint64_t, std::pair<std::uint64_t, Step>> steps_;
  std::uint64_t nextStep_ = 1;
  std::shared_ptr<NfcBloc*> self_;
};

}  // namespace ixa
