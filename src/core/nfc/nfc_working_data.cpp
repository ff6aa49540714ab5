/*
 * Creates the shared set on first call, then returns it.
 */
#include "nfc/nfc_working_data.h"

namespace ixa {

std::shared_ptr<NfcWorkingData> nfcWorkingData() {
  static const auto shared = std::make_shared<NfcWorkingData>();
  return shared;
}

}  // namespace ixa
