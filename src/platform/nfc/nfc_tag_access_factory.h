#pragma once
// The NFC tag access of this process, chosen once at start-up: the desktop access (a PC/SC reader
// when a PC/SC service answers, otherwise one that answers that NFC is not available), or the
// demo's simulated reader. Every NFC machine of the process works on the same one, so that what
// one screen leaves on a tag the next one finds.
#include <QObject>
#include <memory>
#include <string>

#include "nfc/nfc_tag_access.h"
#include "utils/event_loop.h"

namespace ixa {

enum class NfcReaderChoice {
  Desktop,      // PC/SC readers, or unavailable without a PC/SC service
  Unavailable,  // no reader support at all
  Simulated,    // the demo's simulated reader (nfc/sim)
};

// The PC/SC reader access when a PC/SC service answers (a reader plugged in later is picked up
// then), otherwise the unavailable access. Logs which one and why.
std::shared_ptr<NfcTagAccess> makeDesktopNfcTagAccess(PostFn post);

// The name of the NFC reader `access` uses, for the wait dialog; empty when it has none.
std::string nfcReaderName(const NfcTagAccess& access);

// A new tag access of that kind, answering on the event loop of `context`.
std::shared_ptr<NfcTagAccess> makeNfcTagAccess(NfcReaderChoice choice, QObject* context);

// Chooses the process's reader. Only effective before the first processNfcTagAccess().
void selectNfcReader(NfcReaderChoice choice);
NfcReaderChoice selectedNfcReader();

// The process's tag access, made on first use on the application's event loop.
std::shared_ptr<NfcTagAccess> processNfcTagAccess();

}  // namespace ixa
