#include "services/recent_files.h"

#include <algorithm>

namespace ixa {

RecentFiles::RecentFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (path.empty() || std::ranges::find(paths_, path) != paths_.end()) continue;
    if (paths_.size() == kCapacity) break;
    paths_.push_back(path);
  }
}

void RecentFiles::add(const std::string& path) {
  if (path.empty()) return;
  remove(path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kCapacity) paths_.resize(kCapacity);
}

void RecentFiles::remove(const std::string& path) { std::erase(paths_, path); }

std::string recentFileLabel(std::size_t index, std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A "&" of the name is doubled so that it shows instead of marking a mnemonic.
  std::string label = "&" + std::to_string(index + 1) + " ";
  for (const char c : name) {
    if (c == '&') label += '&';
    label += c;
  }
  return label;
}

}  // namespace ixa
