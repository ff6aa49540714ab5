// dsptool: the command-line face of the core. Results on standard output, log lines on
// standard error; exit status 0 on success, 1 with one error line otherwise.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "command_registry.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"

namespace {

void printUsage() {
  std::cerr << "usage: dsptool COMMAND [ARGS]\n";
  for (const auto& [name, command] : dsptool::commands()) {
    std::cerr << "  dsptool " << name << (command.usage.empty() ? "" : " ") << command.usage << '\n';
  }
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
  if (colourOnStandardError()) {
    ixa::setLogSink([](ixa::LogLevel, const std::string& line) { std::cerr << line << '\n'; });
  } else {
    ixa::setLogSink([](ixa::LogLevel, const std::string& line) {
      std::cerr << ixa::withoutColours(line) << '\n';
    });
  }
  if (argc < 2) {
    printUsage();
    return 1;
  }
  const std::string name = argv[1];
  const auto it = dsptool::commands().find(name);
  if (it == dsptool::commands().end()) {
    std::cerr << "dsptool: unknown command " << name << '\n';
    printUsage();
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
    return 1;
  }
}
