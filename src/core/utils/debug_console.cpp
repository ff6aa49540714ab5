/*
 * Turns a message, tag and level into one coloured line and hands it to the installed sink, or to
 * standard output when there is none. The log functions go through emitLine, which holds one mutex
 * during delivery; setLogSink takes the same mutex, so a sink is not swapped while it runs.
 */
#include "utils/debug_console.h"

#include <iostream>
#include <mutex>

namespace ixa {
namespace {

constexpr std::string_view kEsc = "\x1b";

// Built on first use, so logging from another unit's static initialisers finds a ready mutex.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& sink() {
  static LogSink s;
  return s;
}

void emitLine(LogLevel level, std::string_view message, std::string_view tag) {
  const std::string line = formatLogLine(level, message, tag);
  const std::scoped_lock lock(sinkMutex());
  // The mutex is not recursive: a sink must not log or call setLogSink itself.
  if (sink()) {
    sink()(level, line);
  } else {
    std::cout << line << '\n' << std::flush;
  }
}

}  // namespace

int logColourCode(LogLevel level) noexcept {
  switch (level) {
    case LogLevel::Error: return 31;
    case LogLevel::Success: return 34;
    case LogLevel::Info: return 30;
    case LogLevel::Warning: return 33;
    case LogLevel::NewLib: return 36;
  }
  return 30;
}

std::string formatLogLine(LogLevel level, std::string_view message, std::string_view tag) {
  std::string line;
  line.reserve(message.size() + tag.size() + 24);
  line.append(kEsc).append("[32m[").append(tag).append("]");
  line.append(kEsc).append("[0m");
  line.append(kEsc).append("[").append(std::to_string(logColourCode(level))).append("m");
  line.append(message);
  line.append(kEsc).append("[0m");
  return line;
}

std::string withoutColours(std::string_view line) {
  std::string plain;
  plain.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == kEsc[0] && i + 1 < line.size() && line[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == ';'))
        ++end;
      // Only sequences closed by 'm' are dropped: ESC[31mHi becomes Hi, while ESC[2K or a cut-off
      // ESC[31 stays as it is.
      if (end < line.size() && line[end] == 'm') {
        // Lands on the 'm'; the loop's ++i then steps past it.
        i = end;
        continue;
      }
    }
    plain += line[i];
  }
  return plain;
}

void setLogSink(LogSink s) {
  const std::scoped_lock lock(sinkMutex());
  sink() = std::move(s);
}

// An empty function tests false in emitLine, which brings standard output back.
void resetLogSink() { setLogSink({}); }

void logError(std::string_view m, std::string_view t) { emitLine(LogLevel::Error, m, t); }
void logSuccess(std::string_view m, std::string_view t) { emitLine(LogLevel::Success, m, t); }
void logInfo(std::string_view m, std::string_view t) { emitLine(LogLevel::Info, m, t); }
void logWarning(std::string_view m, std::string_view t) { emitLine(LogLevel::Warning, m, t); }
void logNewLib(std::string_view m, std::string_view t) { emitLine(LogLevel::NewLib, m, t); }
void logPrint(std::string_view m, std::string_view t) { emitLine(LogLevel::Info, m, t); }

}  // namespace ixa
