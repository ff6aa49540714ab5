/*
 * Takes over the log sink for the lifetime of one object, keeps the lines it receives in memory
 * and answers substring questions about them under the same mutex that guards the writes.
 */
#pragma once
// Log lines written while it lives, from every thread, readable while workers still log.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "utils/debug_console.h"

namespace ixa::testing_support {

class CapturedLog {
 public:
  CapturedLog() {
    setLogSink([this](LogLevel, const std::string& line) {
      const std::scoped_lock lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~CapturedLog() { resetLogSink(); }
  // The sink holds this object's address, so a copied or moved log would receive no lines.
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  bool contains(const std::string& text) const {
    const std::scoped_lock lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace ixa::testing_support
