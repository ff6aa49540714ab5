#include "platform/nfc/nfc_tag_access_factory.h"

#include <QCoreApplication>

#include "nfc/nfc_unavailable_tag_access.h"
#include "nfc/sim/nfc_sim_reader.h"
#include "platform/qt_post_delayed.h"
#include "platform/qt_poster.h"
#include "utils/debug_console.h"

namespace ixa {

namespace {

constexpr const char* kTag = "nfc_helper";

NfcReaderChoice& choice() {
  static NfcReaderChoice chosen = NfcReaderChoice::Unavailable;
  return chosen;
}

std::shared_ptr<NfcTagAccess>& processAccess() {
  static std::shared_ptr<NfcTagAccess> access;
  return access;
}

}  // namespace

std::shared_ptr<NfcTagAccess> makeNfcTagAccess(NfcReaderChoice kind, QObject* context) {
  switch (kind) {
    case NfcReaderChoice::Simulated:
      return std::make_shared<SimulatedNfcReader>(qtPoster(context), qtPostDelayed(context));
    case NfcReaderChoice::Unavailable:
      break;
  }
  return std::make_shared<NfcUnavailableTagAccess>(qtPoster(context));
}

void selectNfcReader(NfcReaderChoice kind) {
  if (processAccess()) {
    logWarning("NFC reader already in use: the choice comes too late", kTag);
    return;
  }
  choice() = kind;
}

NfcReaderChoice selectedNfcReader() { return choice(); }

std::shared_ptr<NfcTagAccess> processNfcTagAccess() {
  if (!processAccess()) {
    processAccess() = makeNfcTagAccess(choice(), QCoreApplication::instance());
  }
  return processAccess();
}

}  // namespace ixa
