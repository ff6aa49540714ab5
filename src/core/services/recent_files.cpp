/*
 * Keeps a bounded list of distinct absolute paths, newest first, and makes menu labels for them.
 * Stored paths are taken as spelled, while added ones are normalised first.
 */
#include "services/recent_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ixa {
namespace {

std::string absolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // An empty string stands for failure, and both callers test for it.
  return error ? std::string() : absolute.lexically_normal().string();
}

}  // namespace

RecentFiles::RecentFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (path.empty() || path.front() != '/') continue;
    if (std::ranges::find(paths_, path) != paths_.end()) continue;
    if (paths_.size() == kCapacity) break;
    paths_.push_back(path);
  }
}

void RecentFiles::add(const std::string& path) {
  if (path.empty()) return;
  const std::string absolute = absolutePath(path);
  if (absolute.empty()) return;
  // Erasing first moves a path already listed to the front instead of repeating it.
  std::erase(paths_, absolute);
  paths_.insert(paths_.begin(), absolute);
  if (paths_.size() > kCapacity) paths_.resize(kCapacity);
}

void RecentFiles::remove(const std::string& path) {
  // The exact spelling goes too, because the constructor keeps an entry such as "/a/../b" as it
  // is, which the normalised "/b" would not match.
  std::erase(paths_, path);
  if (const std::string absolute = absolutePath(path); !absolute.empty()) {
    std::erase(paths_, absolute);
  }
}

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
