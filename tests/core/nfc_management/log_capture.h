/*
 * Redirects the log sink into a vector while the object lives, so a test creates it just before
 * the calls whose lines it wants to see.
 */
#pragma once
// Collects the log console's lines for the lifetime of the object.
#include <algorithm>
#include <string>
#include <vector>

#include "utils/debug_console.h"

namespace ixa::testing {

struct LogCapture {
  LogCapture() {
    // The sink keeps a pointer to this object, which is why copying is deleted.
    setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { resetLogSink(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool has(LogLevel level, std::string_view message, std::string_view tag) const {
    return std::find(lines.begin(), lines.end(), formatLogLine(level, message, tag)) != lines.end();
  }
  bool anyContains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  std::vector<std::string> lines;
};

}  // namespace ixa::testing
