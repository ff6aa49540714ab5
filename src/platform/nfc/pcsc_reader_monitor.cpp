#include "platform/nfc/pcsc_reader_monitor.h"

#include <chrono>
#include <optional>

#include "platform/nfc/pcsc_context.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr const char* kTag = "pcsc_nfc";
constexpr std::chrono::seconds kServiceRetry{1};
// The wait returns this often even without a change, so that a stop that came before the wait
// began (SCardCancel wakes only a wait in progress) is seen.
constexpr DWORD kWaitSliceMs = 500;

}  // namespace

PcscReaderMonitor::PcscReaderMonitor(Listener listener)
    : listener_(std::move(listener)), thread_([this] { run(); }) {}

PcscReaderMonitor::~PcscReaderMonitor() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
    if (context_ != nullptr) context_->cancel();
  }
  wake_.notify_all();
  thread_.join();
}

void PcscReaderMonitor::report(const PcscReaderSnapshot& snapshot) {
  if (reported_ && snapshot == last_) return;
  reported_ = true;
  last_ = snapshot;
  listener_(snapshot);
}

void PcscReaderMonitor::run() {
  for (;;) {
    std::optional<PcscContext> context;
    try {
      context.emplace();
    } catch (const PcscError& e) {
      if (!reported_ || last_.serviceUp) logWarning(e.what(), kTag);
      report({});
    }
    if (context) {
      {
        const std::scoped_lock lock(mutex_);
        if (stopping_) return;
        context_ = &*context;
      }
      follow(*context);
      const std::scoped_lock lock(mutex_);
      context_ = nullptr;
    }
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, kServiceRetry, [this] { return stopping_; })) return;
  }
}

void PcscReaderMonitor::follow(PcscContext& context) {
  std::vector<SCARD_READERSTATE> states;
  std::vector<std::string> names;
  bool relist = true;
  for (;;) {
    if (relist) {
      try {
        names = context.readers();
      } catch (const PcscError& e) {
        logWarning(e.what(), kTag);
        report({});
        return;
      }
      // Every reader starts unaware, so the wait answers at once with the whole picture; equal
      // snapshots are not reported twice.
      std::vector<SCARD_READERSTATE> next(names.size() + 1);
      for (std::size_t i = 0; i < names.size(); ++i) {
        next[i].szReader = names[i].c_str();
        next[i].dwCurrentState = SCARD_STATE_UNAWARE;
      }
      next.back().szReader = kPnpNotificationReader;
      // The notification reader returns at once when the count in the high word differs.
      next.back().dwCurrentState = static_cast<DWORD>(names.size() << 16);
      states = std::move(next);
      relist = false;
      if (names.empty()) report({true, {}});
    }
    {
      // A stop that comes from here on cancels the wait or is seen after its slice.
      const std::scoped_lock lock(mutex_);
      if (stopping_) return;
    }
    const LONG rv = SCardGetStatusChange(context.handle(), kWaitSliceMs, states.data(),
                                         static_cast<DWORD>(states.size()));
    {
      const std::scoped_lock lock(mutex_);
      if (stopping_) return;
    }
    if (rv == static_cast<LONG>(SCARD_E_CANCELLED) || rv == static_cast<LONG>(SCARD_E_TIMEOUT)) {
      continue;
    }
    if (rv == static_cast<LONG>(SCARD_E_UNKNOWN_READER)) {
      relist = true;
      continue;
    }
    if (rv != SCARD_S_SUCCESS) {
      logWarning("PC/SC service lost: " + pcscErrorText(rv), kTag);
      report({});
      return;
    }
    PcscReaderSnapshot snapshot{true, {}};
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
      SCARD_READERSTATE& state = states[i];
      if ((state.dwEventState & (SCARD_STATE_UNKNOWN | SCARD_STATE_IGNORE)) != 0) relist = true;
      const bool present = (state.dwEventState & SCARD_STATE_PRESENT) != 0 &&
                           (state.dwEventState & SCARD_STATE_MUTE) == 0;
      snapshot.readers.push_back(
          {names[i], present, static_cast<std::uint32_t>(state.dwEventState >> 16)});
      state.dwCurrentState = state.dwEventState & ~SCARD_STATE_CHANGED;
    }
    SCARD_READERSTATE& pnp = states.back();
    if ((pnp.dwEventState & SCARD_STATE_CHANGED) != 0) relist = true;
    pnp.dwCurrentState = pnp.dwEventState & ~SCARD_STATE_CHANGED;
    if (relist) continue;  // report once the list is current
    report(snapshot);
  }
}

}  // namespace ixa
