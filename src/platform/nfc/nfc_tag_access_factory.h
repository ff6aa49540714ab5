#pragma once
// The NFC tag access of this process, chosen once at start-up: the desktop default, which answers
// that NFC is not available, or the demo's simulated reader. Every NFC machine of the process
// works on the same one, so that what one screen leaves on a tag the next one finds.
#include <QObject>
#include <memory>

#include "nfc/nfc_tag_access.h"

namespace ixa {

enum class NfcReaderChoice {
  Unavailable,  // no reader support on this computer
  Simulated,    // the demo's simulated reader (nfc/sim)
};

// A new tag access of that kind, answering on the event loop of `context`.
std::shared_ptr<NfcTagAccess> makeNfcTagAccess(NfcReaderChoice choice, QObject* context);

// Chooses the process's reader. Only effective before the first processNfcTagAccess().
void selectNfcReader(NfcReaderChoice choice);
NfcReaderChoice selectedNfcReader();

// The process's tag access, made on first use on the application's event loop.
std::shared_ptr<NfcTagAccess> processNfcTagAccess();

}  // namespace ixa
