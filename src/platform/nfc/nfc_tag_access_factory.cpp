/*
 * Chooses and builds the NFC access. makeNfcTagAccess() maps a choice to an implementation, while
 * processNfcTagAccess() builds one lazily from the stored choice and returns that same object from
 * then on. selectNfcReader() therefore works only before that first request.
 */
#include "platform/nfc/nfc_tag_access_factory.h"

#include <QCoreApplication>

#include "nfc/nfc_unavailable_tag_access.h"
#include "nfc/sim/nfc_sim_reader.h"
#include "platform/nfc/pcsc_context.h"
#include "platform/nfc/pcsc_nfc_tag_access.h"
#include "platform/qt_post_delayed.h"
#include "platform/qt_poster.h"
#include "utils/debug_console.h"

namespace ixa {

namespace {

constexpr const char* kTag = "nfc_helper";

NfcReaderChoice& choice() {
  static NfcReaderChoice chosen = NfcReaderChoice::Desktop;
  return chosen;
}

// Null until the first request; selectNfcReader() reads that as the choice still being open.
std::shared_ptr<NfcTagAccess>& processAccess() {
  static std::shared_ptr<NfcTagAccess> access;
  return access;
}

}  // namespace

std::shared_ptr<NfcTagAccess> makeDesktopNfcTagAccess(PostFn post) {
  try {
    // `post` is passed as an lvalue, not moved, because the fallback below still needs it if this
    // constructor throws.
    auto access = std::make_shared<PcscNfcTagAccess>(post);
    logInfo(access->isAvailable() ? "NFC through the PC/SC reader " + access->readerName()
                                  : "NFC through PC/SC once a reader is plugged in",
            "pcsc_nfc");
    // Returned even when no reader is available yet; only a PcscError leads to the unavailable
    // access. Other exceptions reach the caller.
    return access;
  } catch (const PcscError& e) {
    logWarning(std::string("NFC unavailable: ") + e.what(), "pcsc_nfc");
  }
  return std::make_shared<NfcUnavailableTagAccess>(std::move(post));
}

std::string nfcReaderName(const NfcTagAccess& access) {
  // The cast tells the PC/SC access from the others, which yield an empty name.
  if (const auto* pcsc = dynamic_cast<const PcscNfcTagAccess*>(&access)) return pcsc->readerName();
  return {};
}

std::shared_ptr<NfcTagAccess> makeNfcTagAccess(NfcReaderChoice kind, QObject* context) {
  switch (kind) {
    case NfcReaderChoice::Simulated:
      return std::make_shared<SimulatedNfcReader>(qtPoster(context), qtPostDelayed(context));
    case NfcReaderChoice::Desktop:
      return makeDesktopNfcTagAccess(qtPoster(context));
    case NfcReaderChoice::Unavailable:
      break;
  }
  return std::make_shared<NfcUnavailableTagAccess>(qtPoster(context));
}

void selectNfcReader(NfcReaderChoice kind) {
  // Replacing the choice now would make selectedNfcReader() disagree with the access already
  // handed out.
  if (processAccess()) {
    logWarning("NFC reader already in use: the choice comes too late", kTag);
    return;
  }
  choice() = kind;
}

NfcReaderChoice selectedNfcReader() { return choice(); }

std::shared_ptr<NfcTagAccess> processNfcTagAccess() {
  if (!processAccess()) {
    // The application object serves as context and instance() is null before it exists, so the
    // first call must come after its construction.
    processAccess() = makeNfcTagAccess(choice(), QCoreApplication::instance());
  }
  return processAccess();
}

}  // namespace ixa
