#include "flows/write_verification.h"

#include <algorithm>
#include <set>

#include "codec/layout_fields.h"
#include "i18n/strings.h"
#include "i18n/text_args.h"
#include "utils/cfg_versions.h"

namespace ixa {

const std::vector<std::string_view>& deviceOwnedFields() {
  // The releases and the serial are the device's identity, the barcode its production label: a
  // device may answer with its own whatever image it was sent (a file saved from another device
  // carries that device's serial, SAVE writes the releases as 0).
  static const std::vector<std::string_view> fields = {"relHW", "relFW", "serialNbr", "barcode"};
  return fields;
}

WriteVerification verifyWrittenImage(const cfg_version& version, std::span<const std::uint8_t> sent,
                                     std::span<const std::uint8_t> readBack) {
  const LayoutFieldMap map(version);
  std::set<std::size_t> owned;
  for (const std::string_view key : deviceOwnedFields()) {
    for (const std::size_t offset : map.offsetsOf(std::string(key))) owned.insert(offset);
  }
  WriteVerification result;
  std::set<std::string> named;
  // The layout's image only: what a transfer pads it with is no configuration.
  const std::size_t length =
      std::min(sent.size(), static_cast<std::size_t>(std::max<std::int64_t>(version.end + 1, 0)));
  for (std::size_t offset = 0; offset < length; ++offset) {
    if (owned.count(offset) != 0) continue;
    if (offset < readBack.size() && readBack[offset] == sent[offset]) continue;
    ++result.bytes;
    // A field of several bytes (a frequency, a password) is named once.
    const auto field = map.fieldAt(offset);
    const std::string key = field ? field->key + "#" + std::to_string(field->record.value_or(-1))
                                  : std::to_string(offset);
    if (named.insert(key).second) result.fields.push_back(map.nameAt(offset));
  }
  return result;
}

std::string WriteVerification::text() const {
  std::string list;
  for (const std::string& field : fields) list += (list.empty() ? "" : ", ") + field;
  return withArgs(t().verify_mismatch(), {list});
}

std::string unreadWriteText() { return t().verify_unread(); }

}  // namespace ixa
