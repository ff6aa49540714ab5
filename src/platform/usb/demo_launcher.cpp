/*
 * Replaces the program with a demo host when --demo is given, and later steers that host by
 * signals. A valid process id in the kDemoHostVariable environment variable marks a process as
 * already running under a host; it is then not restarted, and setDemoProgrammerPlugged can reach
 * the host through that id.
 */
#include "platform/usb/demo_launcher.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "utils/global_var.h"

namespace ixa::demo {
namespace {

// The host's orders: SIGUSR1 unplugs the programmer, SIGUSR2 plugs it in.
constexpr int kUnplugSignal = SIGUSR1;
constexpr int kPlugSignal = SIGUSR2;

// The state last ordered from the host by a signal that could be sent; the host does not confirm
// it.
bool pluggedNow = true;

// The flavour named by --flavour KEY or --flavour=KEY, if any.
const CustomDefaults* flavourAsked(int argc, char** argv) {
  constexpr std::string_view kOption = "--flavour";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kOption && i + 1 < argc) return flavorByKey(argv[i + 1]);
    if (arg.starts_with("--flavour=")) return flavorByKey(std::string(arg.substr(kOption.size() + 1)));
  }
  return nullptr;
}

pid_t hostId() {
  const char* text = std::getenv(kDemoHostVariable);
  if (text == nullptr) return 0;
  int id = 0;
  const auto [end, error] = std::from_chars(text, text + std::strlen(text), id);
  // The whole text must be a number above 1: "12x" gives 0. For kill, 0 and negative ids mean
  // process groups, and 1 is the init process.
  return error == std::errc() && *end == '\0' && id > 1 ? id : 0;
}

}  // namespace

void restartAsDemoIfAsked(int argc, char** argv) {
  std::vector<char*> rest;
  bool asked = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--demo") == 0) {
      asked = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!asked || isDemo()) return;
  // An NFC flavour's demo needs no programmer: the program simulates its NFC reader itself.
  if (const CustomDefaults* flavor = flavourAsked(argc, argv); flavor != nullptr && flavor->nfcMode)
    return;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the folder comes from argv[0], taken against the current
  // directory.
  const std::filesystem::path host =
      (ec ? std::filesystem::absolute(argv[0]).parent_path() : self.parent_path()) / "ixa-usb-demo";
  std::string hostText = host.string();
  std::vector<char*> args{hostText.data()};
  args.insert(args.end(), rest.begin(), rest.end());
  args.push_back(nullptr);
  // Returns only on failure. args[0] points into hostText, which must stay unchanged until here.
  execv(args[0], args.data());
  throw std::runtime_error("cannot start the demo host " + hostText + ": " + std::strerror(errno));
}

bool isDemo() { return hostId() != 0; }

bool setDemoProgrammerPlugged(bool plugged) {
  const pid_t host = hostId();
  if (host == 0) return false;
  if (kill(host, plugged ? kPlugSignal : kUnplugSignal) != 0) return false;
  pluggedNow = plugged;
  return true;
}

bool demoProgrammerPlugged() { return pluggedNow; }

}  // namespace ixa::demo
