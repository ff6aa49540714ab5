/*
 * Wraps pcsc-lite's C calls so that handles are released by destructors and failures arrive as
 * PcscError. A PcscContext comes first, and a PcscCard is then connected through its handle to a
 * reader by name. Commands go through transmit(), which relies on the protocol agreed at the last
 * connect or reset. Callers use serviceGone() and cardGone() to decide whether the context or only
 * the card has to be given up.
 */
#include "platform/nfc/pcsc_context.h"

#include <cstdio>

namespace ixa {

PcscError::PcscError(const std::string& what, LONG c)
    : std::runtime_error(what + ": " + pcscErrorText(c)), code(c) {}

bool PcscError::serviceGone() const noexcept {
  return code == static_cast<LONG>(SCARD_E_NO_SERVICE) ||
         code == static_cast<LONG>(SCARD_E_SERVICE_STOPPED);
}

bool PcscError::cardGone() const noexcept {
  return code == static_cast<LONG>(SCARD_W_REMOVED_CARD) ||
         code == static_cast<LONG>(SCARD_E_NO_SMARTCARD) ||
         code == static_cast<LONG>(SCARD_W_RESET_CARD) ||
         code == static_cast<LONG>(SCARD_E_READER_UNAVAILABLE) ||
         code == static_cast<LONG>(SCARD_W_UNPOWERED_CARD);
}

std::string pcscErrorText(LONG code) {
  char hex[16];
  // LONG can be wider than 32 bits, where a negative code would print sign-extended; the mask
  // keeps it to eight digits.
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code) & 0xFFFFFFFFUL);
  return std::string(pcsc_stringify_error(code)) + " (" + hex + ")";
}

PcscContext::PcscContext() {
  const LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context_);
  // Throwing here means the destructor does not run, so only an established context is ever
  // released.
  if (rv != SCARD_S_SUCCESS) throw PcscError("no PC/SC service", rv);
}

PcscContext::~PcscContext() { SCardReleaseContext(context_); }

std::vector<std::string> PcscContext::readers() const {
  DWORD size = 0;
  // The first call, without a buffer, only asks for the size; the second fills the names in.
  LONG rv = SCardListReaders(context_, nullptr, nullptr, &size);
  if (rv == static_cast<LONG>(SCARD_E_NO_READERS_AVAILABLE)) return {};
  if (rv != SCARD_S_SUCCESS) throw PcscError("cannot list the NFC readers", rv);
  std::vector<char> names(size);
  rv = SCardListReaders(context_, nullptr, names.data(), &size);
  // The last reader can be unplugged between the two calls, so this answer is checked again.
  if (rv == static_cast<LONG>(SCARD_E_NO_READERS_AVAILABLE)) return {};
  if (rv != SCARD_S_SUCCESS) throw PcscError("cannot list the NFC readers", rv);
  // A list of NUL-terminated names, ended by an empty one.
  std::vector<std::string> readers;
  // For "A", NUL, "BC", NUL, NUL the index goes 0, 2, 5 and stops at the empty name.
  for (std::size_t at = 0; at < names.size() && names[at] != '\0';) {
    std::string name(&names[at]);
    at += name.size() + 1;
    readers.push_back(std::move(name));
  }
  return readers;
}

void PcscContext::cancel() const noexcept { SCardCancel(context_); }

PcscCard::PcscCard(const PcscContext& context, const std::string& reader) : reader_(reader) {
  const LONG rv = SCardConnect(context.handle(), reader.c_str(), SCARD_SHARE_SHARED,
                               SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card_, &protocol_);
  if (rv != SCARD_S_SUCCESS) throw PcscError("cannot reach the tag on " + reader, rv);
  BYTE atr[MAX_ATR_SIZE];
  DWORD atrSize = sizeof atr;
  DWORD state = 0;
  DWORD protocol = 0;
  DWORD nameSize = 0;
  // A failure here is tolerated: the connection stands and atr_ stays empty.
  if (SCardStatus(card_, nullptr, &nameSize, &state, &protocol, atr, &atrSize) ==
      SCARD_S_SUCCESS) {
    atr_.assign(atr, atr + atrSize);
  }
}

void PcscCard::reset() {
  // The protocol is negotiated anew, so protocol_ is updated for the next transmit().
  const LONG rv = SCardReconnect(card_, SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1,
                                 SCARD_RESET_CARD, &protocol_);
  if (rv != SCARD_S_SUCCESS) throw PcscError("cannot reset the tag on " + reader_, rv);
}

// Leaves the card powered and not reset, since the connection is shared with other programs.
PcscCard::~PcscCard() { SCardDisconnect(card_, SCARD_LEAVE_CARD); }

ApduResponse PcscCard::transmit(std::span<const std::uint8_t> apdu) const {
  const SCARD_IO_REQUEST* pci = protocol_ == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
  // Room for 256 data bytes and the two status bytes.
  BYTE answer[258];
  DWORD answerSize = sizeof answer;
  const LONG rv = SCardTransmit(card_, pci, apdu.data(), static_cast<DWORD>(apdu.size()), nullptr,
                                answer, &answerSize);
  if (rv != SCARD_S_SUCCESS) throw PcscError("the tag did not answer", rv);
  try {
    return ApduResponse::parse(std::span<const std::uint8_t>(answer, answerSize));
  } catch (const std::invalid_argument& e) {
    // Turned into a PcscError so that callers handle one type; this code counts neither as service
    // gone nor as card gone.
    throw PcscError(std::string("the reader's answer is unusable: ") + e.what(),
                    static_cast<LONG>(SCARD_F_UNKNOWN_ERROR));
  }
}

}  // namespace ixa
