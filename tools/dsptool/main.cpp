// dsptool: the command-line face of the core. Results on standard output, log lines on
// standard error; exit status 0 on success, 1 with one error line otherwise.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>

#include "command_registry.h"
#include "utils/app_version.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"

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
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Exit status:\n"
         "  0 on success; 1 with a one-line error on standard error otherwise.\n"
         "  diff: 0 when the configurations are the same, 1 when they differ, 2 on an error.\n";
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
  if (name == "--help" || name == "-h") {
    printUsage(std::cout);
    return 0;
  }
  if (name == "--version" || name == "-V") {
    std::cout << "dsptool " << ixa::kAppVersion << '\n';
    return 0;
  }
  const auto it = dsptool::commands().find(name);
  if (it == dsptool::commands().end()) {
    std::cerr << "dsptool: unknown command " << name << '\n';
    printUsage(std::cerr);
    return 1;
  }
  try {
    // Commands that need no data run without it; the others fail with the reason.
    const ixa::AssetRootSearch assets = ixa::locateAssetRoot(executableDir(argv[0]));
    if (assets.root) {
      ixa::setAssetRoot(*assets.root);
    } else {
      ixa::setAssetRootProblem(assets.problem);
    }
    const dsptool::Args args(std::vector<std::string>(argv + 2, argv + argc), it->second.valueOptions,
                             it->second.flagOptions);
    dsptool::checkPositionalCount(it->second, args);
    return it->second.run(args);
  } catch (const std::exception& e) {
    std::cerr << "dsptool: " << e.what() << '\n';
    return it->second.failureStatus;
  }
}
