#pragma once
// The NFC tag access the program starts with on a desktop computer.
#include <memory>
#include <string>

#include "nfc/nfc_tag_access.h"
#include "utils/event_loop.h"

namespace ixa {

// The PC/SC reader access when a PC/SC service answers (a reader plugged in later is picked up
// then), otherwise the unavailable access. Logs which one and why.
std::shared_ptr<NfcTagAccess> makeDesktopNfcTagAccess(PostFn post);

// The name of the NFC reader `access` uses, for the wait dialog; empty when it has none.
std::string nfcReaderName(const NfcTagAccess& access);

}  // namespace ixa
