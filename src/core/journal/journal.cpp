/*
 * Holds the parts of the journal that do not depend on its storage: the reporting of problems and
 * the filtering of entries. reported_ silences problem() after the first report until recovered()
 * clears it, and unheard_ keeps the texts that came while no listener was set.
 */
#include "journal/journal.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ixa {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool contains(std::string_view text, std::string_view part) {
  return lowered(text).find(lowered(part)) != std::string::npos;
}

}  // namespace

void Journal::setProblemListener(ProblemListener listener) {
  problems_ = std::move(listener);
  if (!problems_) return;
  // The list is emptied before the first call, so a problem reported from within the listener does
  // not change the vector being walked.
  for (const std::string& text : std::exchange(unheard_, {})) problems_(text);
}

void Journal::problem(const std::string& text) const {
  if (reported_) return;
  // Set even when no listener hears the text, so a run of failures leaves one text in unheard_ and
  // not one for each attempt.
  reported_ = true;
  if (problems_) {
    problems_(text);
  } else {
    unheard_.push_back(text);
  }
}

bool JournalFilter::matches(const JournalEntry& entry) const {
  if (!site.empty() && !contains(entry.fields.site, site)) return false;
  if (!customer.empty() && !contains(entry.fields.customer, customer)) return false;
  // The model number must match whole, the name in part: "12" does not match model 123, but does
  // match a name containing "12".
  if (!device.empty() && std::to_string(entry.modelId) != device &&
      !contains(entry.deviceName, device)) {
    return false;
  }
  if (!serial.empty() && std::to_string(entry.serial) != serial) return false;
  if (search.empty()) return true;
  // The kind is searched by its fixed name and by its translated text, so "WRITE" finds a write in
  // whatever language is current.
  for (const std::string& text :
       {entry.deviceName, std::to_string(entry.modelId), std::to_string(entry.serial),
        entry.fields.site, entry.fields.installer, entry.fields.customer, entry.author,
        std::string(journalKindName(entry.kind)), journalKindText(entry.kind), entry.detail,
        entry.id}) {
    if (contains(text, search)) return true;
  }
  return false;
}

std::vector<JournalEntry> filterJournal(const std::vector<JournalEntry>& entries,
                                        const JournalFilter& filter) {
  std::vector<JournalEntry> kept;
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
               [&](const JournalEntry& entry) { return filter.matches(entry); });
  return kept;
}

}  // namespace ixa
