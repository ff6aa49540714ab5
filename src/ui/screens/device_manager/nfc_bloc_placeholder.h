#pragma once
// Stands in for the NFC logic object of the device manager screen until the NFC link is built:
// it is created and closed with the screen and always reports that NFC is not available.
#include <string>

namespace ixa::ui {

class NfcBlocPlaceholder final {
 public:
  static constexpr const char* kState = "NfcState_NotAvailable";

  std::string stateText() const { return kState; }
  bool available() const { return false; }
  void close() { closed_ = true; }
  bool isClosed() const { return closed_; }

 private:
  bool closed_ = false;
};

}  // namespace ixa::ui
