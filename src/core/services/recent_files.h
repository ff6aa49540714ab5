#pragma once
// The recently used configuration files (File > Open recent): the newest first, each once, at
// most kCapacity. LOAD and SAVE put their file in front; Clear empties the list.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ixa {

class RecentFiles {
 public:
  static constexpr std::size_t kCapacity = 8;

  // A stored list: empty entries and repeats dropped, cut to kCapacity.
  explicit RecentFiles(const std::vector<std::string>& paths = {});

  void add(const std::string& path);
  void remove(const std::string& path);
  void clear() { paths_.clear(); }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

// The menu label of entry `index` (0 first): "&1 AB_20261215.ixa", the number its mnemonic.
std::string recentFileLabel(std::size_t index, std::string_view path);

}  // namespace ixa
