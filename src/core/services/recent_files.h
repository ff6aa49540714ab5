#pragma once
// The recently used configuration files (File > Open recent): the newest first, each once, at
// most kCapacity. LOAD and SAVE put their file in front; Clear empties the list. Every entry is
// an absolute path: a name relative to the folder the program was started in would open another
// file of that name when the program starts elsewhere.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ixa {

class RecentFiles {
 public:
  static constexpr std::size_t kCapacity = 8;

  // A stored list: empty and relative entries (of an unknown folder) and repeats dropped, cut to
  // kCapacity.
  explicit RecentFiles(const std::vector<std::string>& paths = {});

  // Puts `path` in front, made absolute against the current folder (and its "." and ".."
  // resolved, links kept: the name the user chose).
  void add(const std::string& path);
  // Takes `path` (as add() would store it) out of the list.
  void remove(const std::string& path);
  void clear() { paths_.clear(); }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

// The menu label of entry `index` (0 first): "&1 AB_20261215.ixa", the number its mnemonic.
std::string recentFileLabel(std::size_t index, std::string_view path);

}  // namespace ixa
