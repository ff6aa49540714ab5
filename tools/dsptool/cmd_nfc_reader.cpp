// dsptool nfc read | nfc write: a device's configuration through the computer's PC/SC NFC reader,
// by the NFC machine's direct read and write sessions.
//   nfc read ID -o FILE [--password N] [--wait SECONDS] [--flavour F]
//                         the configuration image of model ID into FILE
//   nfc write ID FILE [--password N] [--wait SECONDS] [--no-verify] [--flavour F]
//                         the image in FILE to the device, acknowledged by the device, then
//                         read back and compared ("VERIFIED"), unless --no-verify
// The tag is awaited on the first reader for --wait seconds (default 30). A device whose user
// password is not 0 needs --password with its user or global password; otherwise nothing is read
// into FILE or written. The flavour defaults to the NFC one (dummy). A read and a write (or a
// write that failed) are recorded in the user's journal unless --no-journal is given.
#include <charconv>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/image_check.h"
#include "command_registry.h"
#include "image_arg.h"
#include "flows/write_verification.h"
#include "journal/journal_recorder.h"
#include "journal_option.h"
#include "models/orv_device_dsp.h"
#include "nfc/bloc_nfc.h"
#include "nfc_management/nfc_command_headers.h"
#include "nfc_management/nfc_general_header.h"
#include "platform/nfc/delayed_poster.h"
#include "platform/nfc/pcsc_context.h"
#include "platform/nfc/pcsc_nfc_tag_access.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/event_loop.h"
#include "utils/global_var.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using dsptool::ToolError;

constexpr int kDefaultWaitSeconds = 30;
// Once the tag is found the machine's own steps end the operation; this only guards a hang.
constexpr std::chrono::minutes kOperationLimit{2};

// Forwards to the reader access and notes when a tag was found.
class WatchedTagAccess final : public ixa::NfcTagAccess {
 public:
  explicit WatchedTagAccess(std::shared_ptr<ixa::NfcTagAccess> inner) : inner_(std::move(inner)) {}
  bool found() const { return found_; }

  bool isAvailable() const override { return inner_->isAvailable(); }
  void startSession(const std::string& alertText, DiscoveryHandler onDiscovered,
                    ErrorHandler onError) override {
    inner_->startSession(
        alertText,
        [this, onDiscovered = std::move(onDiscovered)](const ixa::NfcTag& tag) {
          found_ = true;
          onDiscovered(tag);
        },
        std::move(onError));
  }
  void stopSession(const ixa::NfcStopMessage& message) override { inner_->stopSession(message); }
  void readNfcRaw(std::size_t count, ReadHandler done) override {
    inner_->readNfcRaw(count, std::move(done));
  }
  void writeNfcRaw(Bytes frame, WriteHandler done) override {
    inner_->writeNfcRaw(std::move(frame), std::move(done));
  }

 private:
  std::shared_ptr<ixa::NfcTagAccess> inner_;
  bool found_ = false;
};

// The flavour of --flavour, else the NFC one.
void selectReaderFlavour(const dsptool::Args& args) {
  if (args.option("--flavour")) {
    dsptool::selectFlavourOption(args);
  } else {
    ixa::selectFlavor(*ixa::flavorByKey("dummy"));
  }
}

// The model, its layout and the reader, ready to run operations of the machine.
class ReaderRun {
 public:
  explicit ReaderRun(const dsptool::Args& args) {
    selectReaderFlavour(args);
    device_ = dsptool::loadDescription(dsptool::modelIdArg(args, 1));
    const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
    version_ = versions.requireVersion(device_->cfgversion);
    wait_ = std::chrono::seconds(dsptool::wholeNumberArg(
        args.option("--wait", std::to_string(kDefaultWaitSeconds)), "--wait", 0, 3600));
    if (const auto text = args.option("--password")) {
      password_ = dsptool::wholeNumberArg(*text, "--password", 0, 0xFFFF, /*secret=*/true);
    }
    std::shared_ptr<ixa::PcscNfcTagAccess> reader;
    try {
      reader = std::make_shared<ixa::PcscNfcTagAccess>(loop_.poster());
    } catch (const ixa::PcscError& e) {
      throw ToolError(std::string(e.what()) + "; is pcscd running?");
    }
    if (!reader->isAvailable()) throw ToolError(reader->unavailableReason());
    readerName_ = reader->readerName();
    access_ = std::make_shared<WatchedTagAccess>(reader);
    reader_ = reader;
    headers_ = std::make_shared<ixa::NfcCommandHeaders>(ixa::FlavorDefaults().customerId);
    headers_->writecfgHeader.SetCFGsize(version_.end);
  }

  ~ReaderRun() {
    bloc_.reset();
    loop_.runUntilIdle();
  }

  const ixa::OrvDeviceDsp& device() const { return *device_; }
  std::size_t imageSize() const { return static_cast<std::size_t>(version_.end + 1); }

  // Runs `event` on a fresh machine up to its final state.
  ixa::NfcState run(ixa::NfcEvent event) {
    ixa::NfcBlocServices services;
    services.tagAccess = access_;
    services.postDelayed = timers_.function();
    services.data = std::make_shared<ixa::NfcWorkingData>();
    services.headers = headers_;
    services.flavor = ixa::FlavorDefaults();
    bloc_ = std::make_unique<ixa::NfcBloc>(loop_.poster(), services);
    std::optional<ixa::NfcState> final;
    bloc_->listen([&](const ixa::NfcState& state) {
      if (!state.is<ixa::NfcState_Idle>() && !state.is<ixa::NfcState_OpInProgress>()) {
        final = state;
      }
    });
    std::cerr << "dsptool: waiting up to " << wait_.count() << " s for the tag on " << readerName_
              << '\n';
    bloc_->add(std::move(event));
    const auto tagDeadline = std::chrono::steady_clock::now() + wait_;
    timers_.postDelayed(wait_, [] {});  // wakes the loop when the wait for the tag is over
    const auto late = [&] {
      return !access_->found() && std::chrono::steady_clock::now() >= tagDeadline;
    };
    loop_.runUntil([&] { return final.has_value() || late(); }, wait_ + kOperationLimit);
    if (!final && late()) {
      bloc_->add(ixa::NfcEvent_OpCanceledByUser{});
      loop_.runUntil([&] { return final.has_value(); }, std::chrono::seconds(5));
      throw ToolError("no tag on " + readerName_ + " within " + std::to_string(wait_.count()) +
                      " s");
    }
    if (!final) throw ToolError("the NFC operation did not finish");
    return *final;
  }

  // The device's passwords are in the frame read; refuses unless none is set or one is given.
  void checkPassword(const Bytes& frame) const {
    const std::int64_t user = ixa::NfcGeneralHeader::getPSW(frame);
    if (user == 0) return;
    const Bytes image = imageOf(frame);
    const std::int64_t global = version_.getGblPsw(image);
    if (!password_) throw ToolError("device is password-protected");
    if (*password_ != user && *password_ != global) throw ToolError("wrong password");
  }

  // The image's fields outside the model's description.
  std::vector<ixa::ImageFieldProblem> fieldsOutOfRange(const Bytes& image) const {
    const ixa::Channel_Plans plans = ixa::Channel_Plans::getFromJsonAsset();
    return ixa::checkImageFields(image, version_, *device_, plans);
  }

  // The configuration image inside a configuration frame.
  Bytes imageOf(const Bytes& frame) const {
    const std::size_t begin = ixa::NfcGeneralHeader::kSize;
    if (frame.size() < begin + imageSize()) {
      throw ToolError("the tag gave " + std::to_string(frame.size()) + " bytes; a frame of " +
                      std::to_string(begin + imageSize() + 2) + " was expected");
    }
    return {frame.begin() + begin, frame.begin() + begin + imageSize()};
  }

  // A final state other than the expected one, as the error it is.
  [[noreturn]] void fail(const ixa::NfcState& state) const {
    if (const auto* ko = state.as<ixa::NfcState_CommKO>()) throw ToolError(ko->message);
    if (const auto* wrong = state.as<ixa::NfcState_WrongDevice>()) {
      throw ToolError("the tag belongs to " + wrong->foundName + " (id " +
                      std::to_string(wrong->foundId) + "), not to " + wrong->requiredName);
    }
    if (state.is<ixa::NfcState_UnKwnownError>()) {
      throw ToolError("the frame read has no hardware or firmware release");
    }
    if (state.is<ixa::NfcState_PreviousOpError>()) {
      throw ToolError("the device answered that the frame was not for it");
    }
    if (state.is<ixa::NfcState_CRCerror>()) throw ToolError("the device did not confirm the write");
    if (state.is<ixa::NfcState_NotAvailable>()) throw ToolError("no NFC reader is available");
    throw ToolError("the NFC operation ended in " + state.toString());
  }

 private:
  ixa::EventLoop loop_;
  ixa::DelayedPoster timers_{loop_.poster()};
  std::shared_ptr<ixa::OrvDeviceDsp> device_;
  ixa::cfg_version version_;
  std::chrono::seconds wait_{kDefaultWaitSeconds};
  std::optional<std::int64_t> password_;
  std::shared_ptr<ixa::PcscNfcTagAccess> reader_;
  std::shared_ptr<WatchedTagAccess> access_;
  std::string readerName_;
  std::shared_ptr<ixa::NfcCommandHeaders> headers_;
  std::unique_ptr<ixa::NfcBloc> bloc_;
};

int runRead(const dsptool::Args& args) {
  const std::optional<std::string> file = args.option("-o");
  if (!file) throw ToolError("missing -o FILE");
  ReaderRun run(args);
  const ixa::OrvDeviceDsp& device = run.device();
  const ixa::NfcState state = run.run(ixa::NfcEvent_ReadDirect{
      device.deviceId, device.jumpNfcAck, device.newLib.support, device.newLib.fwmin});
  const auto* read = state.as<ixa::NfcState_ReadedContent>();
  if (read == nullptr) run.fail(state);
  run.checkPassword(read->bytes);
  const Bytes image = run.imageOf(read->bytes);
  // A device's memory may hold anything: kept as read, and said.
  dsptool::warnIfOutOfRange(run.fieldsOutOfRange(image), "the device");
  dsptool::writeOutputFile(*file, image);
  if (const auto journal = dsptool::commandJournal(args)) {
    const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
    const ixa::JournalDevice where{device.deviceId, device.name,
                                   &versions.requireVersion(device.cfgversion)};
    journal->record(ixa::JournalKind::Read, where, image, image);
  }
  std::cout << image.size() << " bytes read into " << *file << '\n';
  return 0;
}

// Reads the device back (the tag still on the reader) and compares with `sent`: the image read
// back, or a ToolError naming the differing fields, never their values.
Bytes verifyWrite(ReaderRun& run, const ixa::cfg_version& version, const Bytes& sent) {
  const ixa::OrvDeviceDsp& device = run.device();
  const ixa::NfcState state = run.run(ixa::NfcEvent_ReadDirect{
      device.deviceId, device.jumpNfcAck, device.newLib.support, device.newLib.fwmin});
  const auto* read = state.as<ixa::NfcState_ReadedContent>();
  if (read == nullptr) {
    try {
      run.fail(state);
    } catch (const ToolError& e) {
      throw ToolError(std::string("the write could not be read back: ") + e.what());
    }
  }
  const Bytes back = run.imageOf(read->bytes);
  const ixa::WriteVerification check = ixa::verifyWrittenImage(version, sent, back);
  if (check.verified()) return back;
  std::string fields;
  for (const std::string& field : check.fields) fields += (fields.empty() ? "" : ", ") + field;
  throw ToolError("the device reads back otherwise in " + fields);
}

int runWrite(const dsptool::Args& args) {
  const std::string& file = args.at(2, "FILE");
  // Loaded as LOAD loads a file, and written only with every field in range, before the reader
  // is even looked for.
  selectReaderFlavour(args);
  dsptool::ImageArg arg = dsptool::loadImageArg(dsptool::modelIdArg(args, 1), file, "FILE");
  dsptool::refuseIfOutOfRange(arg.outOfRange, file);
  const Bytes image = std::move(arg.image);
  const ixa::cfg_version version = arg.version;
  ReaderRun run(args);
  const auto journal = dsptool::commandJournal(args);
  const ixa::OrvDeviceDsp& device = run.device();
  const ixa::JournalDevice where{device.deviceId, device.name, &version};
  // A write that fails once the device was reached is recorded with its reason.
  const auto failed = [&](const std::function<void()>& step) {
    try {
      step();
    } catch (const ToolError& e) {
      if (journal) journal->record(ixa::JournalKind::WriteFailed, where, image, image, e.what());
      throw;
    }
  };
  ixa::NfcState state = run.run(ixa::NfcEvent_WriteDirect{
      device.deviceId, image, device.jumpNfcAck, device.newLib.support, device.newLib.fwmin});
  if (const auto* held = state.as<ixa::NfcState_ReadForPsw_iOS>()) {
    // The device is protected: the write goes on only with one of its passwords.
    run.checkPassword(held->readFrame);
    state =
        run.run(ixa::NfcEvent_WriteHeldBack{held->readFrame, held->writeFrame, device.jumpNfcAck});
  }
  if (!state.is<ixa::NfcState_WrittenContent>()) failed([&] { run.fail(state); });
  std::cout << image.size() << " bytes written to device " << device.deviceId
            << (device.jumpNfcAck ? "" : ", acknowledged") << '\n';
  if (args.flag("--no-verify")) {
    if (journal) {
      journal->record(ixa::JournalKind::Write, where, image, image,
                      "not read back (verification off)");
    }
    std::cout << "not verified (--no-verify)\n";
    return 0;
  }
  Bytes back;
  failed([&] { back = verifyWrite(run, version, image); });
  if (journal) journal->record(ixa::JournalKind::Write, where, back, back);
  std::cout << "VERIFIED\n";
  return 0;
}

}  // namespace

DSPTOOL_SUBCOMMAND("nfc", "read",
                   {.usage = "ID -o FILE [--password N] [--wait SECONDS] [--flavour F] "
                             "[--no-journal] [--journal FILE]",
                    .valueOptions = {"-o", "--password", "--wait", "--flavour", "--journal"},
                    .run = runRead,
                    .flagOptions = {"--no-journal"}});
DSPTOOL_SUBCOMMAND("nfc", "write",
                   {.usage = "ID FILE [--password N] [--wait SECONDS] [--no-verify] [--flavour F] "
                             "[--no-journal] [--journal FILE]",
                    .valueOptions = {"--password", "--wait", "--flavour", "--journal"},
                    .run = runWrite,
                    .flagOptions = {"--no-verify", "--no-journal"}});
