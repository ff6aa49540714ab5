// What the program reads back from its settings and its environment: the stored recent files and
// their menu labels, the remembered language choice, the locale variables (LC_ALL, LC_MESSAGES,
// LANG), and the production bench's settings file.
//
// Input: text lines (the stored values, each line tried as each kind of value), a 0 byte, the
// bench settings' JSON text.
// Findings besides crashes: an exception the readers do not promise (only JsonDecodeError from
// the bench settings), a recent-files list that breaks its own rules (an empty entry, a repeat,
// more than its capacity), and bench settings that do not come back the same from their JSON form.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "collaudo/collaudo_settings.h"
#include "fuzz_support.h"
#include "i18n/app_locale.h"
#include "i18n/language_choice.h"
#include "services/recent_files.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  return 0;
}

namespace {

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void checkRecentFiles(const RecentFiles& recent) {
  const auto& paths = recent.paths();
  if (paths.size() > RecentFiles::kCapacity) fuzz::fail("more recent files than the list holds");
  if (std::set<std::string>(paths.begin(), paths.end()).size() != paths.size())
    fuzz::fail("a recent file listed twice");
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].empty()) fuzz::fail("an empty recent file");
    recentFileLabel(i, paths[i]);
  }
}

void readValues(const std::vector<std::string>& lines) {
  RecentFiles recent(lines);
  checkRecentFiles(recent);
  for (const std::string& line : lines) {
    recent.add(line);
    checkRecentFiles(recent);
    languageChoiceFromKey(line);
    AppLocaleUtils::localeFromTag(line);
    AppLocaleUtils::localeFromTag(AppLocaleUtils::tagFromPosixLocale(line));
    appLocaleByTag(line);
  }
  if (!lines.empty()) {
    recent.remove(lines.front());
    checkRecentFiles(recent);
  }
}

void readBenchSettings(std::string_view text) {
  const std::optional<Json> json = fuzz::parsedJson(text);
  if (!json) return;
  CollaudoSettings settings;
  try {
    settings = CollaudoSettings::fromJson(*json);
  } catch (const JsonDecodeError&) {
    return;
  }
  try {
    if (CollaudoSettings::fromJson(settings.toJson()) != settings)
      fuzz::fail("bench settings changed on their way through JSON");
  } catch (const JsonDecodeError& e) {
    fuzz::fail(std::string("bench settings' own JSON form does not decode: ") + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TextAndBytes input = fuzz::splitAtZero(data, size);
  readValues(linesOf(input.text));
  readBenchSettings(std::string_view(reinterpret_cast<const char*>(input.bytes.data()),
                                     input.bytes.size()));
  return 0;
}
