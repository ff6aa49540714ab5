#pragma once
// Thin RAII owners of the PC/SC resources: a context (one per thread that uses it) and a card
// connected through it. Failures throw PcscError with pcsc-lite's own text and code.
#include <winscard.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nfc/pcsc_apdu.h"

namespace ixa {

struct PcscError : std::runtime_error {
  PcscError(const std::string& what, LONG code);
  LONG code;
  // The service is not running or went away.
  bool serviceGone() const noexcept;
  // The card left the reader or was reset by another program.
  bool cardGone() const noexcept;
};

// "Service not available. (0x8010001D)"
std::string pcscErrorText(LONG code);

// The name pcsc-lite gives the plug-and-play notification pseudo-reader.
inline constexpr const char* kPnpNotificationReader = "\\\\?PnP?\\Notification";

class PcscContext final {
 public:
  // Throws PcscError (serviceGone() when no PC/SC service answers).
  PcscContext();
  ~PcscContext();
  PcscContext(const PcscContext&) = delete;
  PcscContext& operator=(const PcscContext&) = delete;

  SCARDCONTEXT handle() const noexcept { return context_; }
  // The readers known to the service, in its order; empty when none.
  std::vector<std::string> readers() const;
  // Wakes a SCardGetStatusChange waiting on this context; callable from any thread.
  void cancel() const noexcept;

 private:
  SCARDCONTEXT context_ = 0;
};

class PcscCard final {
 public:
  // Connects to the card in `reader` (shared, T=0 or T=1). Throws PcscError.
  PcscCard(const PcscContext& context, const std::string& reader);
  ~PcscCard();
  PcscCard(const PcscCard&) = delete;
  PcscCard& operator=(const PcscCard&) = delete;

  const std::string& reader() const noexcept { return reader_; }
  // The card's answer to reset.
  const std::vector<std::uint8_t>& atr() const noexcept { return atr_; }
  // Resets the card and connects again (a card that was replaced in the reader answers only after
  // a reset). Throws PcscError.
  void reset();
  // Sends one command and returns the answer. Throws PcscError when it does not reach the card.
  ApduResponse transmit(std::span<const std::uint8_t> apdu) const;

 private:
  std::string reader_;
  SCARDHANDLE card_ = 0;
  DWORD protocol_ = 0;
  std::vector<std::uint8_t> atr_;
};

}  // namespace ixa
