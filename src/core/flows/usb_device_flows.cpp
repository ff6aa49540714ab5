/*
 * Runs reading, writing and password changes of a USB device as chains of asynchronous steps.
 * start() refuses a second flow, creates a Run and hands it to the chosen flow's body; the steps
 * then follow one another through the callbacks of readImage, checkPassword, writeImage and
 * verifyAndFinish, with loadAndFinish on success. UsbFlowShared holds the running flag, the hooks
 * and the settings, while a Run keeps its own target, layout and images. The steps go through
 * Run::guarded, which drops them when the flows are gone or idle and turns an exception into an
 * ending. Run::end alone clears the flag and reports the result.
 */
#include "flows/usb_device_flows.h"

#include <algorithm>
#include <exception>
#include <span>
#include <stdexcept>
#include <utility>

#include "codec/image_check.h"
#include "flows/write_verification.h"
#include "i18n/strings.h"
#include "journal/journal_recorder.h"
#include "models/orv_device_dsp.h"
#include "usb/usb_utils.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa {

// State owned by the flows object and only observed by its runs. `running` is set in start() and
// cleared in Run::end; between the two no other flow can begin.
struct UsbFlowShared {
  UsbCommandFn command;
  UsbFlowCallbacks callbacks;
  bool running = false;
  bool verify = true;
  std::shared_ptr<const JournalRecorder> journal;
};

namespace {

constexpr std::string_view kTag = "device_manager";

UsbFlowToast green(std::string text) { return {true, std::move(text)}; }
UsbFlowToast red(std::string text) { return {false, std::move(text)}; }

}  // namespace

// One flow from its start to its `finished` call. Every step holds the flows only weakly, so
// an answer that arrives after the owner is gone does nothing.
struct UsbDeviceFlows::Run : std::enable_shared_from_this<Run> {
  using Next = std::function<void()>;

  std::weak_ptr<UsbFlowShared> shared;
  UsbFlowTarget target;
  // A copy looked up in start() before the body runs. Its `end` fixes the image length, end + 1,
  // for the later steps.
  cfg_version version;
  std::string name;  // "READ", "WRITE", "PSW": the head of the flow's log lines
  // What an unexpected error turns into: nothing written yet for a read, maybe for the others.
  UsbFlowOutcome failure = UsbFlowOutcome::ReadFailed;
  std::vector<std::uint8_t> onDevice;  // the image first read: the device's identity
  std::vector<std::uint8_t> sent;      // the image written, once it was sent

  // Records what the flow did, when the flows have a journal.
  void journal(const UsbFlowShared& flows, JournalKind kind, std::span<const std::uint8_t> image,
               std::string detail = {}) const {
    if (!flows.journal) return;
    const JournalDevice device{target.model->deviceId, target.model->name, &version};
    // The layout's image, without what the transfer padded it with.
    const std::size_t length = std::min(image.size(), static_cast<std::size_t>(version.end) + 1);
    // With an `end` of 1023, a transfer of 1088 bytes is recorded as its first 1024, and a shorter
    // image is recorded whole. While onDevice is empty, the image itself stands in as the
    // identity.
    flows.journal->record(kind, device, onDevice.empty() ? image : onDevice, image.first(length),
                          std::move(detail));
  }

  // Runs `step` if the flows still exist; an exception in it ends the flow as `failure`.
  void guarded(const std::function<void(UsbFlowShared&)>& step) {
    // The lock lasts for the whole step, so a callback that destroys the UsbDeviceFlows does not
    // take this state away from the code still running here.
    const std::shared_ptr<UsbFlowShared> live = shared.lock();
    if (!live || !live->running) return;
    try {
      // Guarded steps nest. The innermost one catches the exception and ends the flow, and the
      // outer step then carries on as if the inner call had returned normally, so code placed
      // after a nested guarded call must not assume that it succeeded.
      step(*live);
    } catch (const std::exception& e) {
      logError("[" + name + "] " + e.what(), kTag);
      end(*live, {failure, e.what()},
          red(failure == UsbFlowOutcome::ReadFailed ? t().errorunknown() : t().wrongsomething()));
    }
  }

  void end(UsbFlowShared& flows, UsbFlowResult result, std::optional<UsbFlowToast> toast) {
    // With the flag already cleared there is nothing left to report, for example when a step
    // throws after its flow has ended.
    if (!flows.running) return;
    flows.running = false;                               // `finished` may start the next flow
    const UsbFlowCallbacks callbacks = flows.callbacks;  // the flows may go away in a callback
    // A cancelled flow passes no toast; its result still reaches `finished`.
    if (toast) callbacks.toast(*toast);
    callbacks.finished(result);
  }

  // Reads the device's image; `next` gets it only when it holds the whole layout image. A read
  // that fails ends the flow: as ReadFailed, or as VerifyFailed when it was to check a write.
  void readImage(UsbFlowShared& flows, std::function<void(std::vector<std::uint8_t>)> next,
                 bool afterWrite = false) {
    flows.callbacks.busy(t().reading());
    // No object outside the callbacks stores the Run, so a pending callback must carry a reference
    // to it until the answer comes.
    auto self = shared_from_this();
    flows.command(target.catalogueDeviceId, usbCmdReadCfg(), {0},
                  [self, next = std::move(next), afterWrite](UsbCommandResult result) {
                    self->guarded([&](UsbFlowShared& live) {
                      // Cleared before the result is judged, so the indicator goes out on failure
                      // too, and `next` is free to announce a transfer of its own.
                      live.callbacks.busy(std::nullopt);
                      // With an `end` of 1023, 1024 bytes are needed: an answer of 1000 gives
                      // "short read: 1000 of 1024 bytes", while a longer one is accepted.
                      const auto needed = static_cast<std::size_t>(self->version.end) + 1;
                      std::string why;
                      if (result.failed()) {
                        why = *result.error;
                      } else if (result.bytes.size() < needed) {
                        why = "short read: " + std::to_string(result.bytes.size()) + " of " +
                              std::to_string(needed) + " bytes";
                      }
                      if (why.empty()) {
                        // Only the first read sets the identity. A read-back may already show the
                        // new content, which would hide what the device was before the write. The
                        // identity is cut to the layout's length, but `next` still gets the answer
                        // with its extra bytes.
                        if (!afterWrite && self->onDevice.empty()) {
                          self->onDevice.assign(result.bytes.begin(),
                                                result.bytes.begin() +
                                                    static_cast<std::ptrdiff_t>(needed));
                        }
                        next(std::move(result.bytes));
                      } else if (afterWrite) {
                        logError("[" + self->name + "] the write could not be read back: " + why,
                                 kTag);
                        // Nothing usable came back, so the entry carries the image that was sent,
                        // although the programmer had acknowledged it.
                        self->journal(live, JournalKind::WriteFailed, self->sent,
                                      "the write could not be read back: " + why);
                        self->end(live,
                                  {UsbFlowOutcome::VerifyFailed,
                                   "the write could not be read back: " + why},
                                  red(unreadWriteText()));
                      } else {
                        logError("[" + self->name + "] read failed: " + why, kTag);
                        if (self->name == "READ") logError("[READ] Don't Update graphics", kTag);
                        self->end(live, {UsbFlowOutcome::ReadFailed, why}, red(t().errorunknown()));
                      }
                    });
                  });
  }

  // Goes on with `next` when the device is not protected or the pad answers either password.
  void checkPassword(UsbFlowShared& flows, const std::vector<std::uint8_t>& image,
                     const std::string& refusedLine, Next next) {
    // Both passwords are taken from the image just read, not from the shown model, so the device
    // itself decides what is accepted.
    const std::int64_t user = OrvDeviceDsp::getPswUsrOnly(version, image);
    const std::int64_t global = OrvDeviceDsp::getPswGblOnly(version, image);
    // The user password alone decides whether the pad opens: with a user password of 0, a global
    // password that is set does not cause a question.
    if (user == 0) {
      next();
      return;
    }
    auto self = shared_from_this();
    flows.callbacks.askPassword(
        PasswordPrompt::Current, passwordPromptText(PasswordPrompt::Current),
        [self, user, global, refusedLine,
         next = std::move(next)](std::optional<std::int64_t> typed) {
          self->guarded([&](UsbFlowShared& live) {
            if (typed && (*typed == user || *typed == global)) {
              next();
              return;
            }
            logError(refusedLine, kTag);
            if (!typed) {
              // Leaving the pad is a cancel, not a wrong password.
              self->end(live, {UsbFlowOutcome::Cancelled, "device is password-protected"},
                        std::nullopt);
              return;
            }
            self->end(live, {UsbFlowOutcome::WrongPassword, "wrong password"},
                      red(t().password_wrong()));
          });
        });
  }

  // Writes `image`; `next` runs only when the programmer acknowledged the end of the write.
  void writeImage(UsbFlowShared& flows, std::vector<std::uint8_t> image, Next next) {
    // Kept before `image` is moved into the command, because the journal entry of a failed write
    // or read-back needs it later.
    sent = image;
    flows.callbacks.busy(t().writing());
    auto self = shared_from_this();
    flows.command(
        target.catalogueDeviceId, usbCmdWriteCfg(), std::move(image),
        [self, next = std::move(next)](UsbCommandResult result) {
          self->guarded([&](UsbFlowShared& live) {
            live.callbacks.busy(std::nullopt);
            // Only a single byte of value 1 counts as the acknowledgement. An empty, longer or
            // different answer is a failed write even when the command reports no error.
            if (!result.failed() && result.bytes == std::vector<std::uint8_t>{1}) {
              next();
              return;
            }
            const std::string why =
                result.failed() ? *result.error : "no final acknowledgement of the write";
            logError("[" + self->name + "] write failed: " + why, kTag);
            self->journal(live, JournalKind::WriteFailed, self->sent, why);
            self->end(live, {UsbFlowOutcome::WriteFailed, why}, red(t().wrongsomething()));
          });
        });
  }

  void loadAndFinish(UsbFlowShared& flows, std::vector<std::uint8_t> image) {
    // The image is posted before the toast and `finished`, so a flow started from `finished` comes
    // after this load.
    flows.callbacks.loadDeviceUSB(LoadDeviceUSB{target.model->deviceId, std::move(image)});
    end(flows, {UsbFlowOutcome::Finished, {}}, green(t().opresult()));
  }

  // Depends on the name that start() was given: if the password flow's "PSW" changes there, its
  // writes would be recorded as plain ones unless this changes too.
  JournalKind writtenKind() const {
    return name == "PSW" ? JournalKind::PasswordChanged : JournalKind::Write;
  }

  // The end of a write the programmer acknowledged: the device is read back and must hold
  // `sent`; then the screen shows what the device holds.
  void verifyAndFinish(UsbFlowShared& flows, std::vector<std::uint8_t> sent) {
    // The setting is looked at only now, after the acknowledgement, so a change made while the
    // flow runs still counts. The parameter hides the member of the same name; both hold the image
    // passed to writeImage.
    if (!flows.verify) {
      logWarning("[" + name + "] not read back: verification is off", kTag);
      journal(flows, writtenKind(), sent, "not read back (verification off)");
      loadAndFinish(flows, std::move(sent));
      return;
    }
    auto self = shared_from_this();
    readImage(
        flows,
        [self, sent = std::move(sent)](std::vector<std::uint8_t> back) {
          self->guarded([&](UsbFlowShared& live) {
            const WriteVerification check = verifyWrittenImage(self->version, sent, back);
            if (!check.verified()) {
              std::string fields;
              for (const std::string& field : check.fields)
                fields += (fields.empty() ? "" : ", ") + field;
              logError("[" + self->name + "] NOT VERIFIED: " + std::to_string(check.bytes) +
                           " bytes read back differ, in " + fields,
                       kTag);
              self->journal(live, JournalKind::WriteFailed, sent,
                            "the device reads back otherwise in " + fields);
              self->end(live,
                        {UsbFlowOutcome::VerifyFailed, "the device reads back otherwise in " + fields},
                        red(check.text()));
              return;
            }
            logSuccess("[" + self->name + "] VERIFIED", kTag);
            // The answer may be longer than the image sent. It is cut to the same length, and from
            // here on the device's own bytes go to the journal and the screen, not the copy that
            // was sent.
            back.resize(sent.size());
            self->journal(live, self->writtenKind(), back);
            self->loadAndFinish(live, std::move(back));
          });
        },
        /*afterWrite=*/true);
  }
};

UsbDeviceFlows::UsbDeviceFlows(UsbCommandFn command, UsbFlowCallbacks callbacks)
    : shared_(std::make_shared<UsbFlowShared>()) {
  if (!command || !callbacks.askPassword || !callbacks.toast || !callbacks.busy ||
      !callbacks.loadDeviceUSB || !callbacks.finished) {
    throw std::invalid_argument("UsbDeviceFlows needs a command runner and every callback");
  }
  if (!callbacks.isAttached) {
    // The one callback with a default; it is filled in here so that start() can call it without
    // testing it.
    callbacks.isAttached = [](std::int64_t pid) { return orvUsbCheckIfAttachedFromPidVid(pid); };
  }
  shared_->command = std::move(command);
  shared_->callbacks = std::move(callbacks);
}

UsbDeviceFlows::~UsbDeviceFlows() = default;

bool UsbDeviceFlows::running() const { return shared_->running; }

void UsbDeviceFlows::setVerifyWrites(bool verify) { shared_->verify = verify; }

void UsbDeviceFlows::setJournal(std::shared_ptr<const JournalRecorder> journal) {
  shared_->journal = std::move(journal);
}

bool UsbDeviceFlows::start(const UsbFlowTarget& target, std::string name, UsbFlowOutcome failure,
                           std::function<void(const std::shared_ptr<Run>&)> body) {
  // Thrown before the running flag is set, so the caller gets the exception and no `finished`
  // call. It comes before the busy test, so an incomplete target throws even while another flow
  // runs.
  if (!target.model || !target.cfgVersions || !target.channelPlans) {
    throw std::invalid_argument("a USB flow needs the model with its layouts and channel plans");
  }
  if (shared_->running) {
    logWarning("a USB operation is running: the request is ignored", kTag);
    return false;
  }
  auto run = std::make_shared<Run>();
  run->shared = shared_;
  run->target = target;
  run->name = std::move(name);
  run->failure = failure;
  // Must be set before the first guarded call, which drops its step while no flow is running.
  shared_->running = true;
  run->guarded([&](UsbFlowShared& flows) {
    // The lookup is made inside the guarded step, so an exception from it ends the flow with
    // `failure` instead of reaching the caller and leaving the flag set.
    run->version = target.cfgVersions->getVersionFromName(target.model->cfgversion);
    if (!flows.callbacks.isAttached(target.catalogueDeviceId)) {
      run->end(flows, {UsbFlowOutcome::NotConnected, "the programmer is not attached"},
               red(t().errornotconnected()));
      return;
    }
    body(run);
  });
  // True means that the flow was started, not that it succeeded. It may already be over: with the
  // programmer not attached, `finished` was called before this return.
  return true;
}

bool UsbDeviceFlows::_FAB_read_usb(const UsbFlowTarget& target) {
  return start(target, "READ", UsbFlowOutcome::ReadFailed, [](const std::shared_ptr<Run>& run) {
    run->guarded([&](UsbFlowShared& flows) {
      run->readImage(flows, [run](std::vector<std::uint8_t> image) {
        run->guarded([&](UsbFlowShared& live) {
          run->checkPassword(live, image, "[READ] Don't Update graphics", [run, image] {
            run->guarded([&](UsbFlowShared& flows) {
              logError("[READ] Update graphics", kTag);
              // The journal gets the image cut to the layout's length, while the screen gets the
              // bytes as they were transferred.
              run->journal(flows, JournalKind::Read, run->onDevice);
              run->loadAndFinish(flows, image);
            });
          });
        });
      });
    });
  });
}

bool UsbDeviceFlows::_FAB_write_usb(const UsbFlowTarget& target) {
  return start(target, "WRITE", UsbFlowOutcome::WriteFailed, [](const std::shared_ptr<Run>& run) {
    run->guarded([&](UsbFlowShared&) {
      // The model on the plan it selects: a device set to another plan keeps its frequencies.
      const OrvDeviceDsp& model = *run->target.model;
      // The image is built before the device is contacted, so an error in encoding ends the flow
      // without any transfer.
      std::vector<std::uint8_t> image = run->target.model->encodeImage(
          run->version, run->target.channelPlans->getPlan(model.extras.plans.value));
      writeAfterCheck(run, std::move(image));
    });
  });
}

bool UsbDeviceFlows::writeImage(const UsbFlowTarget& target, std::vector<std::uint8_t> image) {
  // start() calls the body at most once, so the image can be moved out of the closure; `mutable`
  // is what permits that. When the start is refused, the image is simply dropped.
  return start(target, "WRITE", UsbFlowOutcome::WriteFailed,
               [image = std::move(image)](const std::shared_ptr<Run>& run) mutable {
                 run->guarded([&](UsbFlowShared&) { writeAfterCheck(run, std::move(image)); });
               });
}

void UsbDeviceFlows::writeAfterCheck(const std::shared_ptr<Run>& run,
                                     std::vector<std::uint8_t> image) {
  const auto expected = static_cast<std::size_t>(run->version.end) + 1;
  if (image.size() != expected) {
    // This exception and the next one are caught by the guarded step of the calling flow, which
    // ends it as WriteFailed with the general red text and the reason as detail.
    throw std::length_error("the image holds " + std::to_string(image.size()) +
                            " bytes, the layout's image " + std::to_string(expected));
  }
  // Random bytes or another model's image would overwrite the device's passwords: refused
  // before anything is sent.
  if (const auto refused =
          checkConfigurationImage(image, run->version, run->target.model->deviceId)) {
    throw std::invalid_argument(refused->reason);
  }
  // Nor does a value the device's description does not allow: the installer corrects it first.
  const std::vector<ImageFieldProblem> outOfRange =
      checkImageFields(image, run->version, *run->target.model, *run->target.channelPlans);
  if (!outOfRange.empty()) {
    const std::string fields = imageFieldProblemsText(outOfRange);
    // Ended here instead of by an exception, because guarded would show only its general text and
    // the toast has to list the fields.
    run->guarded([&](UsbFlowShared& flows) {
      logError("[" + run->name + "] not written, values out of range: " + fields, kTag);
      run->end(flows, {UsbFlowOutcome::WriteFailed, "values out of range: " + fields},
               red(t().write_refused() + ":\n" + fields));
    });
    return;
  }
  run->guarded([&](UsbFlowShared& flows) {
    // `current` serves the password check, and the same read fills onDevice for the journal.
    // Nothing from it is merged into `image`, which is written exactly as it was checked above.
    run->readImage(flows, [run, image = std::move(image)](std::vector<std::uint8_t> current) {
      run->guarded([&](UsbFlowShared& live) {
        run->checkPassword(live, current, "[WRITE] don't send data", [run, image] {
          run->guarded([&](UsbFlowShared& flows) {
            logError("[WRITE] send data", kTag);
            // The image is captured by copy at each stage because this write and the later
            // comparison both need it whole.
            run->writeImage(flows, image, [run, image] {
              run->guarded([&](UsbFlowShared& done) {
                logError("[UPDATE GRAPHICS]", kTag);
                run->verifyAndFinish(done, image);
              });
            });
          });
        });
      });
    });
  });
}

bool UsbDeviceFlows::_FAB_change_psw_usb(const UsbFlowTarget& target) {
  // WriteFailed covers the exceptions of this flow. A failed first read still ends as ReadFailed,
  // since readImage names its own outcome.
  return start(target, "PSW", UsbFlowOutcome::WriteFailed, [](const std::shared_ptr<Run>& run) {
    run->guarded([&](UsbFlowShared& flows) {
      run->readImage(flows, [run](std::vector<std::uint8_t> image) {
        run->guarded([&](UsbFlowShared& live) {
          run->checkPassword(live, image, "[PSW] don't send data", [run, image] {
            run->guarded([&](UsbFlowShared& flows) {
              logError("[PSW] ChangePsw", kTag);
              // Reached only after the current password was accepted or none was set. The device
              // has been read but not yet written, so leaving the pad here changes nothing on it.
              askNewPasswordTwice(flows.callbacks.askPassword, [run, image](NewPassword entered) {
                run->guarded([&](UsbFlowShared& live) {
                  if (entered.outcome == NewPasswordOutcome::Cancelled) {
                    logWarning("[PSW] no new password: nothing written", kTag);
                    run->end(live, {UsbFlowOutcome::Cancelled, "no new password"}, {});
                    return;
                  }
                  if (entered.outcome == NewPasswordOutcome::Mismatch) {
                    logWarning("[PSW] the two new passwords differ: nothing written", kTag);
                    run->end(live,
                             {UsbFlowOutcome::PasswordMismatch, "the two new passwords differ"},
                             red(t().password_mismatch()));
                    return;
                  }
                  // The value is taken only after the cancelled and mismatch outcomes have
                  // returned.
                  const std::int64_t typed = *entered.password;
                  // The layout stores the password in two bytes. Without this test 65536 would be
                  // cut to 0 by setUserPassword, and a user password of 0 leaves the device
                  // unprotected.
                  if (typed < 0 || typed > 0xFFFF) {
                    throw std::out_of_range("the new password is outside 0..65535");
                  }
                  // Starts from the full image just read, so apart from the user password the
                  // device gets its own settings back, not the edits on the screen.
                  std::vector<std::uint8_t> changed = image;
                  setUserPassword(run->version, changed, typed);
                  run->writeImage(live, changed, [run, changed] {
                    run->guarded([&](UsbFlowShared& done) { run->verifyAndFinish(done, changed); });
                  });
                });
              });
            });
          });
        });
      });
    });
  });
}

void UsbDeviceFlows::setUserPassword(const cfg_version& version, std::vector<std::uint8_t>& image,
                                     std::int64_t password) {
  // Checked before indexing, since the loop below reads the first two entries; further entries are
  // ignored.
  if (version.pswUser.size() < 2) {
    throw std::out_of_range("pswUser: the layout lists " + std::to_string(version.pswUser.size()) +
                            " offsets, two are needed");
  }
  // A password of 1000 is 0x03E8: 232 goes to the first offset and 3 to the second, and 3 * 256 +
  // 232 gives 1000 again.
  const std::int64_t bytes[2] = {password & 0xFF, (password >> 8) & 0xFF};  // low byte first
  for (std::size_t i = 0; i < 2; ++i) {
    const std::int64_t offset = version.pswUser[i];
    // If the second offset fails, the first byte has already been changed. The caller works on a
    // copy and sends it only after this method returns, so a half-changed image is dropped with
    // the exception.
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= image.size()) {
      throw std::out_of_range("pswUser[" + std::to_string(i) + "]: offset " +
                              std::to_string(offset) + " is outside the image of " +
                              std::to_string(image.size()) + " bytes");
    }
    image[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(bytes[i]);
  }
}

}  // namespace ixa
