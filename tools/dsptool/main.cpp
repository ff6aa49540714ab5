// dsptool: the command-line face of the core. Results on standard output, log lines on
// standard error; exit status 0 on success, 1 with one error line otherwise.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "command_registry.h"
#include "utils/app_version.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"
#include "utils/printable_text.h"

namespace {

// The help text is also the source of the manual page (help2man) and of the shell completion,
// which read the command table ("  NAME  USAGE" lines after "Commands:"): keep that shape.
void printUsage(std::ostream& out) {
  std::size_t width = 0;
  for (const auto& entry : dsptool::commands()) width = std::max(width, entry.first.size());
  out << "Usage: dsptool COMMAND [ARGS]\n"
         "  or:  dsptool --help | --version\n"
         "Reads, converts and checks amplifier configurations and the shipped data from the\n"
         "command line. Results go to standard output, log lines to standard error.\n"
         "\n"
         "Commands:\n";
  for (const auto& [name, command] : dsptool::commands()) {
    out << "  " << name << std::string(width - name.size() + 2, ' ')
        << (command.usage.empty() ? "(no arguments)" : command.usage) << '\n';
  }
  out << "\n"
         "Options:\n"
         "  -h, --help     show this help and exit (after a command: that command's usage)\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Exit status:\n"
         "  0 on success; 1 with a one-line error on standard error otherwise.\n"
         "  diff: 0 when the configurations are the same, 1 when they differ, 2 on an error.\n";
}

// "dsptool map --help": the command's own usage line, on standard output.
bool asksForCommandHelp(const std::vector<std::string>& words, const dsptool::Command& command) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--help" || words[i] == "-h") return true;
    const auto& options = command.valueOptions;
    if (std::find(options.begin(), options.end(), words[i]) != options.end()) ++i;  // its value
  }
  return false;
}

// Standard output written whole, or why not ("No space left on device"): a full disk or
// /dev/full behind it would otherwise cut the output with success reported.
std::string standardOutputError() {
  std::cout.flush();
  // An earlier write may have failed already (its reason is gone then: a plain I/O error).
  const bool failedBefore = std::cout.fail() || std::ferror(stdout) != 0;
  int code = 0;
  if (std::fflush(stdout) != 0) code = errno;
  if (std::fclose(stdout) != 0 && code == 0) code = errno;
  if (code == 0 && failedBefore) code = EIO;
  return code == 0 ? std::string() : std::generic_category().message(code);
}

std::filesystem::path executableDir(const char* argv0) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return std::filesystem::absolute(argv0).parent_path();
}

// Colour codes only for a terminal, and not when the user asked for none (NO_COLOR).
bool colourOnStandardError() {
  const char* noColour = std::getenv("NO_COLOR");
  return ::isatty(STDERR_FILENO) == 1 && (noColour == nullptr || *noColour == '\0');
}

}  // namespace

int main(int argc, char** argv) {
  // Into a file or a pipe the results are written at the end in one piece, so that a failure
  // (a full disk) is seen with its reason when standard output is closed. A terminal keeps its
  // lines as they come.
  if (::isatty(STDOUT_FILENO) != 1) {
    static char outputBuffer[1 << 20];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  }
  // A full disk or a file size limit fails the write at hand (said, the command goes on or
  // stops with its reason); it must not end the tool in the middle of a transfer.
  ::signal(SIGXFSZ, SIG_IGN);
  if (colourOnStandardError()) {
    ixa::setLogSink([](ixa::LogLevel, const std::string& line) { std::cerr << line << '\n'; });
  } else {
    ixa::setLogSink([](ixa::LogLevel, const std::string& line) {
      std::cerr << ixa::withoutColours(line) << '\n';
    });
  }
  if (argc < 2) {
    printUsage(std::cerr);
    return 1;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "--version" || name == "-V") {
    if (name == "--version" || name == "-V") {
      std::cout << "dsptool " << ixa::kAppVersion << '\n';
    } else {
      printUsage(std::cout);
    }
    if (const std::string error = standardOutputError(); !error.empty()) {
      std::cerr << "dsptool: standard output: " << error << '\n';
      return 1;
    }
    return 0;
  }
  const auto it = dsptool::commands().find(name);
  if (it == dsptool::commands().end()) {
    std::cerr << "dsptool: unknown command " << ixa::printableText(name) << '\n';
    printUsage(std::cerr);
    return 1;
  }
  const dsptool::Command& command = it->second;
  const std::vector<std::string> words(argv + 2, argv + argc);
  int status = 0;
  if (asksForCommandHelp(words, command)) {
    std::cout << "Usage: dsptool " << name << ' ' << command.usage << '\n';
  } else {
    try {
      // Commands that need no data run without it; the others fail with the reason.
      const ixa::AssetRootSearch assets = ixa::locateAssetRoot(executableDir(argv[0]));
      if (assets.root) {
        ixa::setAssetRoot(*assets.root);
      } else {
        ixa::setAssetRootProblem(assets.problem);
      }
      const dsptool::Args args(words, command.valueOptions, command.flagOptions);
      dsptool::checkPositionalCount(command, args);
      status = command.run(args);
    } catch (const std::exception& e) {
      // Words from the command line and file names may hold terminal escape sequences.
      std::cerr << "dsptool: " << ixa::printableText(e.what()) << '\n';
      status = command.failureStatus;
    }
  }
  if (const std::string error = standardOutputError(); !error.empty()) {
    std::cerr << "dsptool: standard output: " << error << '\n';
    return command.failureStatus;
  }
  return status;
}
