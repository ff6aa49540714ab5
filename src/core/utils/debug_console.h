#pragma once
// Log console: one coloured line per call, tag in green brackets, message in the level's colour.
#include <functional>
#include <string>
#include <string_view>

namespace ixa {

enum class LogLevel { Error, Success, Info, Warning, NewLib };

// The ANSI colour code of a level (31 red, 34 blue, 30 black, 33 yellow, 36 cyan).
int logColourCode(LogLevel level) noexcept;

// Colour codes a message may embed around one of its parts (the listeners' state names).
inline constexpr const char* kLogMagenta = "\x1b[35m";
inline constexpr const char* kLogReset = "\x1b[0m";

// Builds the exact console line (without the trailing newline).
std::string formatLogLine(LogLevel level, std::string_view message, std::string_view tag);

// The line without its ANSI colour sequences, for outputs that are not a colour terminal.
std::string withoutColours(std::string_view line);

// Where finished lines go. The default writes each line to standard output.
// The sink is called under a lock, so lines from worker threads never interleave.
using LogSink = std::function<void(LogLevel, const std::string& line)>;
void setLogSink(LogSink sink);
void resetLogSink();

void logError(std::string_view message, std::string_view tag);
void logSuccess(std::string_view message, std::string_view tag);
void logInfo(std::string_view message, std::string_view tag);
void logWarning(std::string_view message, std::string_view tag);
void logNewLib(std::string_view message, std::string_view tag);

// A plain console line of the same form at info colour, for units that "print" diagnostics.
void logPrint(std::string_view message, std::string_view tag);

}  // namespace ixa
