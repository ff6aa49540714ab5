/*
 * Sends log lines to standard output, deciding once, at the start, whether colour codes stay in.
 */
#include "ui/app/console_log.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "utils/debug_console.h"

namespace ixa::ui {

void startConsoleLog() {
  const char* noColour = std::getenv("NO_COLOR");
  const bool colours = ::isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || *noColour == '\0');
  setLogSink([colours](LogLevel, const std::string& line) {
    // Flushed per line, so a pipe's reader gets each at once.
    std::cout << (colours ? line : withoutColours(line)) << '\n' << std::flush;
  });
}

}  // namespace ixa::ui
