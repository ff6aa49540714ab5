#pragma once
// Where the program's log lines go: standard output, one line each, with the console's colours
// only where they are wanted.
namespace ixa::ui {

// From now on the log lines carry their colour codes only when standard output is a terminal
// and NO_COLOR is not set (to anything but an empty text); a file, a pipe or NO_COLOR get the
// plain lines.
void startConsoleLog();

}  // namespace ixa::ui
