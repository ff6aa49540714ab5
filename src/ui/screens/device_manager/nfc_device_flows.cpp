/*
 * Turns button presses on the device manager screen into events for its NFC machine, and the
 * machine's states into dialogs, model loads and further events. A press goes through run or
 * runNfc to read, write or changePassword, which check the layout before adding an event. States
 * come back through onState; those that lead to using a read frame pass checkPassword before react
 * handles them. The wait dialog in wait_ is shared by the steps of an operation, and openWait and
 * closeWait keep it to one at a time. Dialogs answer later, so the layout and model are looked up
 * again in their handlers.
 */
#include "ui/screens/device_manager/nfc_device_flows.h"

#include <QTimer>
#include <chrono>

#include "codec/device_plan.h"
#include "codec/image_check.h"
#include "dialogs/password_entry.h"
#include "flows/new_password_entry.h"
#include "flows/nfc_flow_rules.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "nfc/bloc_nfc.h"
#include "nfc_management/nfc_command_headers.h"
#include "nfc_management/nfc_memory_map.h"
#include "platform/nfc/nfc_tag_access_factory.h"
#include "ui/app/app_context.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/theme/theme.h"
#include "ui/widgets/toast.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

constexpr const char* kTag = "device_manager";

QString q(const std::string& text) { return QString::fromStdString(text); }

// These states lead to using a read frame: loading it, asking for a new password or sending the
// held-back write. A new state of that sort must be added here, or onState would pass it to react
// without the password question.
bool gated(const NfcState& state) {
  return state.is<NfcState_ReadedContent>() || state.is<NfcState_ReadForPsw>() ||
         state.is<NfcState_ReadForPsw_iOS>();
}

}  // namespace

// The listener captures this object, so its id is kept for the destructor to remove it.
NfcDeviceFlows::NfcDeviceFlows(DeviceManagerScreen& screen) : screen_(screen) {
  listener_ = screen_.nfcBloc().listen([this](const NfcState& state) { onState(state); });
}

// Unlistening comes first, so no further state reaches an object that is being taken down. alive_
// is released only after this body, and from then on the weak pointers held by pending dialog
// handlers have expired.
NfcDeviceFlows::~NfcDeviceFlows() {
  screen_.nfcBloc().unlisten(listener_);
  closeWait();
}

// The weak pointer only tells whether this object still exists; locking it does not prolong the
// object's life. Once alive_ has gone, calling the returned function does nothing.
std::function<void()> NfcDeviceFlows::guarded(std::function<void()> work) const {
  return [alive = std::weak_ptr<int>(alive_), work = std::move(work)] {
    if (alive.lock()) work();
  };
}

// Gives null while the versions or the shown model are missing. The layout follows the model's
// cfgversion, so callers ask again at each use instead of keeping the pointer across a dialog,
// during which another model may be shown.
const cfg_version* NfcDeviceFlows::version() const {
  const auto& versions = screen_.cfgVersions();
  const auto& model = screen_.shownModel();
  if (!versions || !model) return nullptr;
  return versions->findVersion(model->cfgversion);
}

// Decides whether READ, WRITE and the arrival of the not-available state show an alert.
// changePassword shows its alert without asking this.
bool NfcDeviceFlows::warnNoNfc() const { return screen_.flavor().warnNoNfc; }

void NfcDeviceFlows::run(BottomBarAction action) {
  switch (action) {
    case BottomBarAction::Read:
      read();
      break;
    case BottomBarAction::Write:
      write();
      break;
    case BottomBarAction::Password:
      changePassword();
      break;
    default:
      break;
  }
}

// The floating button uses the same read and write as the bottom bar, so the same checks apply. An
// action other than Read counts as a write.
void NfcDeviceFlows::runNfc(NfcAction action) {
  logInfo(std::string("_DeviceManagerScreen.floatingActionButton -> clicked on ") +
              (action == NfcAction::Read ? "NFC READ" : "NFC WRITE"),
          kTag);
  if (action == NfcAction::Read) {
    read();
  } else {
    write();
  }
}

void NfcDeviceFlows::read() {
  const cfg_version* layout = version();
  const auto& model = screen_.shownModel();
  if (layout == nullptr || !model) {
    logError("READ: no layout for the shown model", kTag);
    return;
  }
  NfcCommandHeaders& headers = nfcCommandHeaders();
  // The headers are reached by reference and keep their size between operations. It is set from
  // the current layout before the event is built, otherwise a size left by a model with another
  // layout would be used.
  headers.writecfgHeader.SetCFGsize(layout->end);
  logInfo("_DeviceManagerScreenV2 -> clicked on READ (payload=" +
              std::to_string(headers.writecfgHeader.payloadLenght()) + " bytes)",
          kTag);
  const NfcState& state = screen_.nfcBloc().state();
  // Only the idle state starts a read. The running states are logged and ignored, so a second
  // press cannot disturb the operation in progress.
  if (state.is<NfcState_Idle>()) {
    screen_.nfcBloc().add(nfcReadEvent(*model, screen_.catalogueDevice().type, headers));
  } else if (state.is<NfcState_NotAvailable>()) {
    if (warnNoNfc()) showError(t().no_nfc_device());
  } else {
    logInfo("READ ignored: an NFC operation is running (" + state.name() + ")", kTag);
  }
}

// Checks the machine's state, encodes the shown model, checks the encoded fields and only then
// adds the write event. A failure at an earlier step returns with nothing sent to the device.
void NfcDeviceFlows::write() {
  const cfg_version* layout = version();
  const auto& model = screen_.shownModel();
  if (layout == nullptr || !model) {
    logError("WRITE: no layout for the shown model", kTag);
    return;
  }
  NfcCommandHeaders& headers = nfcCommandHeaders();
  headers.writecfgHeader.SetCFGsize(layout->end);
  // nfcWriteEvent receives the whole header set, so both write headers are sized from the same
  // layout as the image encoded below.
  headers.WritecfgZEPDHeader.SetCFGsize(layout->end);
  const NfcState& state = screen_.nfcBloc().state();
  if (state.is<NfcState_NotAvailable>()) {
    if (warnNoNfc()) showError(t().no_nfc_device());
    return;
  }
  if (!state.is<NfcState_Idle>()) {
    logInfo("WRITE ignored: an NFC operation is running (" + state.name() + ")", kTag);
    return;
  }
  std::vector<std::uint8_t> image;
  // A missing channel plan is thrown as an exception so that it ends like a failed encoding: the
  // reason goes to the log, the user sees the general error and no event is added.
  try {
    const Plan* plan = currentPlan(*model, screen_.channelPlans().get());
    if (plan == nullptr) throw std::runtime_error("no channel plan");
    image = model->encodeImage(*layout, *plan);
    // A value the description does not allow is not sent: the installer corrects it first.
    const auto outOfRange = checkImageFields(image, *layout, *model, *screen_.channelPlans());
    if (!outOfRange.empty()) {
      const std::string fields = imageFieldProblemsText(outOfRange);
      logError("WRITE: not written, values out of range: " + fields, kTag);
      showError(t().write_refused() + ":\n" + fields);
      return;
    }
  } catch (const std::exception& e) {
    logError(std::string("WRITE: the model cannot be encoded: ") + e.what(), kTag);
    showError(t().errorunknown());
    return;
  }
  // The image is moved into the event and must not be used after this call.
  screen_.nfcBloc().add(nfcWriteEvent(*model, screen_.catalogueDevice().type,
                                      screen_.catalogueDevice().deviceId, std::move(image),
                                      headers));
}

// Only starts the change: after a yes it asks the machine to read the device. The new password is
// asked later, when NfcState_ReadForPsw arrives and react calls askNewPassword.
void NfcDeviceFlows::changePassword() {
  logInfo("_DeviceManagerScreen.bottomNavigationBar -> clicked on LOCK", kTag);
  const Translations& text = t();
  _showYesNoAlert(&screen_, q(text.changepsw()), q(text.areyousure()), q(text.yes()), q(text.no()),
                  AppIcon::Lock, [this, alive = std::weak_ptr<int>(alive_)](bool yes) {
                    if (!yes || !alive.lock()) return;
                    const cfg_version* layout = version();
                    const auto& model = screen_.shownModel();
                    if (layout == nullptr || !model) return;
                    nfcCommandHeaders().writecfgHeader.SetCFGsize(layout->end);
                    if (screen_.nfcBloc().state().is<NfcState_NotAvailable>()) {
                      logError("NFC not available", kTag);
                      showError(t().no_nfc_device());
                      return;
                    }
                    screen_.nfcBloc().add(NfcEvent_ReadForPsw{model->deviceId, model->jumpNfcAck});
                  });
}

void NfcDeviceFlows::onState(const NfcState& state) {
  logSuccess(std::string("[LISTENER][NfcBloc] _DeviceManagerScreenV2.BUILD state=") + kLogMagenta +
                 state.toString() + kLogReset,
             kTag);
  if (gated(state)) {
    // The state is captured by value because the password pad may answer long after this call has
    // returned, when the listener's reference need no longer be valid.
    checkPassword(state, [this, state](bool accepted) {
      // Covers a wrong password, a cancelled pad and a frame whose passwords could not be
      // obtained. Each ends the operation without using the frame.
      if (!accepted) {
        logError("_checkPassword = false", kTag);
        closeWait();
        goToIdle();
        return;
      }
      react(state);
    });
  } else {
    react(state);
  }
  logSuccess("[LISTENER][NfcBloc] end", kTag);
}

// Without a layout or passwords the answer is false, and when the device asks for none it is true;
// both reach `then` before this method returns. Otherwise the pad opens and `then` runs once it
// answers, so callers must not rely on the result being there on return.
void NfcDeviceFlows::checkPassword(const NfcState& state, std::function<void(bool)> then) {
  const cfg_version* layout = version();
  const std::optional<DevicePasswords> passwords =
      layout == nullptr ? std::nullopt : passwordsOf(state, *layout);
  if (!passwords) {
    then(false);
    return;
  }
  if (!passwords->asked()) {
    then(true);
    return;
  }
  PasswordReqWidget::open(&screen_, q(t().password_insert()), kPasswordDigits,
                          [this, alive = std::weak_ptr<int>(alive_), passwords = *passwords,
                           then = std::move(then)](std::optional<std::int64_t> typed) {
                            // `then` is dropped here, not called with false, because the handler
                            // passed by onState uses this object.
                            if (!alive.lock()) return;
                            // An empty `typed` means the pad was left, so accepts is not called
                            // and the result is false.
                            const bool accepted = typed && passwords.accepts(*typed);
                            // Leaving the pad is a cancel: it says nothing.
                            if (typed && !accepted)
                              showToast(&screen_, q(t().password_wrong()), colors::kToastRed);
                            then(accepted);
                          });
}

// Carries out what one state asks for. The branches that end an operation close the wait dialog
// and send the machine back to idle, since READ and WRITE start only from there; the others leave
// the machine in its state and await the next one.
void NfcDeviceFlows::react(const NfcState& state) {
  const Translations& text = t();
  const CustomDefaults& flavor = screen_.flavor();
  const OrvDeviceType kind = screen_.catalogueDevice().type;
  NfcBloc& bloc = screen_.nfcBloc();
  const auto& model = screen_.shownModel();

  if (const auto* progress = state.as<NfcState_OpInProgress>()) {
    // Names the reader in use, so that a user with several knows which one to approach.
    std::string message = progress->message;
    if (const auto& access = screen_.context().nfcTagAccess) {
      const std::string reader = nfcReaderName(*access);
      if (!reader.empty()) message += "\n" + reader;
    }
    // Each progress state replaces the dialog on show, so its message and picture follow the
    // current step.
    openWait({q(text.stayclosetodevice()), q(message), false, colors::kOrange, Qt::black,
              q(approachPicture(flavor, kind))});
  } else if (state.is<NfcState_ChangeAlert>()) {
    openWait({q(text.stayclosetodevice()), q(text.not_move()), kind == OrvDeviceType::DSPZEPD,
              colors::kGreen, Qt::white, q(handOverPicture(flavor, kind))});
  } else if (state.is<NfcState_OpDone>()) {
    logInfo("Operation is done!!", kTag);
    closeWait();
    goToIdle();
  } else if (const auto* read = state.as<NfcState_ReadedContent>()) {
    logInfo("NfcBloc <LISTENER> -> <NfcState_ReadedContent> (" +
                std::to_string(read->bytes.size()) + " bytes): ",
            kTag);
    closeWait();
    if (model) {
      // The tag's memory holds the device's own image: the next write's preview compares with it.
      if (const auto map = NfcMemoryMap::generateFromBuffer(read->bytes)) {
        // Only the parameter payload is recorded as the device's image, while LoadDevice below
        // gets the whole frame. If no map can be made from the bytes, nothing is recorded here.
        screen_.deviceHolds(map->parameters.payload, text.read());
      }
      screen_.deviceManagerBloc().add(LoadDevice{model->deviceId, read->bytes, screen_.args()});
    }
    goToIdle();
    showToast(&screen_, q(text.opresult()), colors::kToastGreen);
  } else if (state.is<NfcState_ReadForPsw>()) {
    closeWait();
    // No return to idle here: the operation goes on while the user types. askNewPassword ends it
    // with either the new password or NfcEvent_GoToIdle.
    askNewPassword();
  } else if (const auto* held = state.as<NfcState_ReadForPsw_iOS>()) {
    // The device's password was accepted: write what the machine held back.
    if (model)
      bloc.add(NfcEvent_WriteHeldBack{held->readFrame, held->writeFrame, model->jumpNfcAck});
  } else if (const auto* written = state.as<NfcState_WrittenContent>()) {
    logInfo("NfcBloc <LISTENER> -> <NfcWrittenContent> (" + std::to_string(written->bytes.size()) +
                " bytes): ",
            kTag);
    closeWait();
    goToIdle();
    for (const std::string& line :
         nfcTimingLines(bloc.workingData(), std::chrono::system_clock::now())) {
      logError(line, kTag);
    }
    // The device holds the shown model now: nothing is unsaved any more.
    screen_.markModelStored(written->bytes);
    showToast(&screen_, q(text.opresult()), colors::kToastGreen);
  } else if (state.is<NfcState_WrittenContentMaybe>()) {
    // The outcome of the write is not certain, so there is no success toast and the model is not
    // marked as stored.
    closeWait();
    goToIdle();
  } else if (state.is<NfcState_PreviousOpError>()) {
    closeWait();
    goToIdle();
    showError(text.generalerror() + "\n" + text.pleasereboot());
  } else if (const auto* comm = state.as<NfcState_CommKO>()) {
    closeWait();
    goToIdle();
    showError(comm->message + " \n" + text.please_retry());
  } else if (state.is<NfcState_CRCerror>()) {
    closeWait();
    goToIdle();
    showError(text.crc_error() + "\n" + text.please_retry());
  } else if (state.is<NfcState_UnKwnownError>()) {
    closeWait();
    goToIdle();
    showError(text.errorunknown());
  } else if (const auto* wrong = state.as<NfcState_WrongDevice>()) {
    logInfo("Required: " + wrong->requiredName + " Read: " + wrong->foundName + " (" +
                std::to_string(wrong->foundId) + ")",
            kTag);
    closeWait();
    goToIdle();
    askWrongDevice(wrong->requiredName, wrong->foundName, wrong->foundId, false);
  } else if (const auto* relay = state.as<NfcState_WrongDeviceToZEPD>()) {
    closeWait();
    goToIdle();
    // The relay flag changes only the log line; the question and the screen it leads to are the
    // same as for the other wrong-device state.
    askWrongDevice(relay->requiredName, relay->foundName, relay->foundId, true);
  } else if (state.is<NfcState_NotAvailable>()) {
    if (warnNoNfc()) showError(text.no_nfc_device());
  }
}

// askNewPasswordTwice runs the two prompts through `ask` and hands over one result. Differing or
// missing entries return the machine to idle with nothing written; a matching pair is put in the
// model, loaded on the screen and sent to the machine.
void NfcDeviceFlows::askNewPassword() {
  auto ask = [this](PasswordPrompt, const std::string& message, PasswordAnswer answer) {
    PasswordReqWidget::open(&screen_, q(message), kPasswordDigits, std::move(answer));
  };
  askNewPasswordTwice(ask, [this, alive = std::weak_ptr<int>(alive_)](NewPassword entered) {
    if (!alive.lock()) return;
    const cfg_version* layout = version();
    const auto& model = screen_.shownModel();
    // Tested before the missing password so that differing entries get their own message, while a
    // cancelled entry ends silently.
    if (entered.outcome == NewPasswordOutcome::Mismatch) {
      logWarning("[PSW] the two new passwords differ: nothing written", kTag);
      goToIdle();
      showToast(&screen_, q(t().password_mismatch()), colors::kToastRed);
      return;
    }
    if (!entered.password || layout == nullptr || !model) {
      logInfo("[PSW] no new password: nothing written", kTag);
      goToIdle();
      return;
    }
    const std::int64_t typed = *entered.password;
    // Must precede encodeImage, so that the image built below already contains the new password.
    model->info.psw_usr = typed;
    std::vector<std::uint8_t> buffer;
    try {
      const Plan* plan = currentPlan(*model, screen_.channelPlans().get());
      if (plan == nullptr) throw std::runtime_error("no channel plan");
      // LoadDevice is given a frame in the read branch of react as well, so the read header goes
      // in front of the encoded image here.
      const auto& header = nfcCommandHeaders().readcfgHeader.headerBytes();
      buffer.assign(header.begin(), header.end());
      const std::vector<std::uint8_t> image = model->encodeImage(*layout, *plan);
      buffer.insert(buffer.end(), image.begin(), image.end());
    } catch (const std::exception& e) {
      logError(std::string("[PSW] the model cannot be encoded: ") + e.what(), kTag);
      goToIdle();
      showError(t().errorunknown());
      return;
    }
    screen_.deviceManagerBloc().add(LoadDevice{model->deviceId, buffer, screen_.args()});
    // The event carries 16 bits, so the number must lie between 0 and 65535; 70000, for example,
    // would become 4464. Keep this in mind when changing the number of digits the pad takes.
    screen_.nfcBloc().add(NfcEvent_SetUserPsw{static_cast<std::uint16_t>(typed)});
  });
}

// Closes the previous dialog first, or it would stay open with nothing pointing to it. Cancelling
// only adds an event; the machine's next state decides what happens then.
void NfcDeviceFlows::openWait(const WaitAlertOptions& options) {
  closeWait();
  wait_ = WaitAlert::open(&screen_, options, guarded([this] {
    logInfo("wait dialog: operation canceled by the user", kTag);
    screen_.nfcBloc().add(NfcEvent_OpCanceledByUser{});
  }));
}

// Does nothing when no dialog is open, so callers need not check. The QPointer also turns null by
// itself if the dialog has been deleted elsewhere.
void NfcDeviceFlows::closeWait() {
  if (wait_) wait_->finish(0);
  wait_ = nullptr;
}

void NfcDeviceFlows::goToIdle() { screen_.nfcBloc().add(NfcEvent_GoToIdle{}); }

void NfcDeviceFlows::showError(const std::string& text) {
  _showAlert(&screen_, q(text), q(t().close()), AppIcon::Warning);
}

void NfcDeviceFlows::askWrongDevice(const std::string& required, const std::string& found,
                                    std::int64_t foundId, bool relay) {
  _showAlert_withOptions(
      &screen_, q(required), q(found), AppIcon::CancelCircle,
      [this, alive = std::weak_ptr<int>(alive_), found, foundId, relay](bool go) {
        if (!go || !alive.lock()) return;
        if (relay) logInfo("Load device " + found, kTag);
        // The arguments are built now, while the screen still exists, and moved into the delayed
        // call, which touches neither the screen nor this object.
        RouteArgs args{{kArgDevice, wrongDeviceTarget(found, foundId)},
                       {kArgCustomValues, screen_.flavor()}};
        // The navigator is also the timer's context object, so Qt drops the delayed call if the
        // navigator is destroyed first.
        Navigator* navigator = &screen_.navigator();
        // The screen (and these flows) go with the replacement: leave the dialog's answer first.
        QTimer::singleShot(0, navigator, [navigator, args = std::move(args)] {
          navigator->pushReplacement(std::string(kRouteDeviceManager), args);
        });
      });
}

}  // namespace ixa::ui
