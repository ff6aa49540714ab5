/*
 * Pins down the exact text of a log line and the rounding of a time span. The level functions are
 * called with a capturing sink in place, so colour codes are compared byte for byte, and time
 * spans are worked out from fixed points instead of a running clock.
 */
#include "utils/debug_console.h"

#include <gtest/gtest.h>

#include <vector>

#include "utils/time_span.h"

namespace ixa {
namespace {

struct CapturedLog {
  CapturedLog() {
    setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  ~CapturedLog() { resetLogSink(); }
  std::vector<std::string> lines;
};

TEST(DebugConsole, EachLevelWritesOneLineWithGreenTagAndLevelColour) {
  struct Case {
    void (*op)(std::string_view, std::string_view);
    const char* expected;
  };
  // The tag stays green (32) and only the second colour code changes with the level, for example
  // 31, red, for errors.
  const Case cases[] = {
      {logError, "\x1b[32m[usb_utils]\x1b[0m\x1b[31mmsg\x1b[0m"},
      {logSuccess, "\x1b[32m[usb_utils]\x1b[0m\x1b[34mmsg\x1b[0m"},
      {logInfo, "\x1b[32m[usb_utils]\x1b[0m\x1b[30mmsg\x1b[0m"},
      {logWarning, "\x1b[32m[usb_utils]\x1b[0m\x1b[33mmsg\x1b[0m"},
      {logNewLib, "\x1b[32m[usb_utils]\x1b[0m\x1b[36mmsg\x1b[0m"},
  };
  for (const auto& c : cases) {
    CapturedLog log;
    c.op("msg", "usb_utils");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], c.expected);
  }
}

TEST(DebugConsole, EmptyMessageStillGivesCompleteLine) {
  EXPECT_EQ(formatLogLine(LogLevel::Warning, "", "t"), "\x1b[32m[t]\x1b[0m\x1b[33m\x1b[0m");
}

TEST(TimeSpan, TruncatesTowardZero) {
  const TimeStamp t0{};
  using std::chrono::microseconds;
  EXPECT_EQ(Time_GetPassed(t0, t0 + microseconds(1999)), 1);
  // -1999 microseconds is -1.999 ms. Cutting toward zero gives -1, where rounding down would give
  // -2.
  EXPECT_EQ(Time_GetPassed(t0 + microseconds(1999), t0), -1);
  EXPECT_EQ(Time_GetPassed(t0, t0 + microseconds(5000)), 5);
  EXPECT_EQ(Time_GetPassed(t0 + microseconds(3000), t0), -3);
}

}  // namespace
}  // namespace ixa
