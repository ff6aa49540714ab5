#include "platform/nfc/nfc_tag_access_factory.h"

#include "nfc/nfc_unavailable_tag_access.h"
#include "platform/nfc/pcsc_context.h"
#include "platform/nfc/pcsc_nfc_tag_access.h"
#include "utils/debug_console.h"

namespace ixa {

std::shared_ptr<NfcTagAccess> makeDesktopNfcTagAccess(PostFn post) {
  try {
    auto access = std::make_shared<PcscNfcTagAccess>(post);
    logInfo(access->isAvailable() ? "NFC through the PC/SC reader " + access->readerName()
                                  : "NFC through PC/SC once a reader is plugged in",
            "pcsc_nfc");
    return access;
  } catch (const PcscError& e) {
    logWarning(std::string("NFC unavailable: ") + e.what(), "pcsc_nfc");
  }
  return std::make_shared<NfcUnavailableTagAccess>(std::move(post));
}

std::string nfcReaderName(const NfcTagAccess& access) {
  if (const auto* pcsc = dynamic_cast<const PcscNfcTagAccess*>(&access)) return pcsc->readerName();
  return {};
}

}  // namespace ixa
