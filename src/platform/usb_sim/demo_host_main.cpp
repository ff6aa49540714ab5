// ixa-usb-demo [ARGS]: the program beside it ("ixa-usb") with a simulated programmer plugged
// in, holding the demo configuration (demo_configuration.h). Re-starts itself under
// umockdev-wrapper, plugs the programmer, starts the program on the same simulated bus with
// ARGS, and plugs or unplugs the programmer when the program asks (SIGUSR1 unplugs, SIGUSR2
// plugs; see platform/usb/demo_launcher.h). Ends with the program, with its exit status.
// IXA_DEMO_PROGRAM names another program to start instead of ixa-usb. IXA_DEMO_CORRUPT_WRITE=N
// makes the programmer store byte N of every write inverted, to show a write that fails its
// read-back.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/usb/demo_launcher.h"
#include "platform/usb_sim/demo_configuration.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "platform/usb_sim/simulated_usb_bus.h"
#include "utils/asset_root.h"

namespace {

std::filesystem::path executableDir(const char* argv0) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::absolute(argv0).parent_path() : self.parent_path();
}

int exitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ixa::sim::reexecUnderUmockdev(argc, argv);
    const std::filesystem::path dir = executableDir(argv[0]);
    const auto root = ixa::findAssetRoot(dir);
    if (!root) throw std::runtime_error("the asset folder was not found next to " + dir.string());
    ixa::setAssetRoot(*root);

    // The orders and the program's end arrive as signals, taken one at a time below. The
    // signals that would end the host are passed on to the program instead, so that the host
    // outlives it and removes the simulated bus's folder.
    sigset_t watched;
    sigemptyset(&watched);
    for (const int s : {SIGUSR1, SIGUSR2, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      sigaddset(&watched, s);
    pthread_sigmask(SIG_BLOCK, &watched, nullptr);

    ixa::sim::SimulatedUsbBus& bus = ixa::sim::SimulatedUsbBus::instance();
    // However the program ends (closed, stopped by a signal, crashed), the host gets here:
    // the programmer goes first, then the testbed with its temporary folder.
    struct TestbedRemoval {
      ixa::sim::SimulatedUsbBus& bus;
      ~TestbedRemoval() { bus.removeTestbed(); }
    } removal{bus};
    std::optional<std::size_t> corrupt;
    if (const char* offset = std::getenv("IXA_DEMO_CORRUPT_WRITE"); offset != nullptr) {
      corrupt = static_cast<std::size_t>(std::stoul(offset));
    }
    ixa::sim::SimulatedProgrammer programmer(
        {.productId = static_cast<std::uint16_t>(ixa::sim::kDemoModel), .corruptOnWrite = corrupt});
    programmer.setMemory(ixa::sim::demoConfiguration());

    // IXA_DEMO_PROGRAM runs another program on the demo's bus (dsptool, in the tests).
    const char* chosen = std::getenv("IXA_DEMO_PROGRAM");
    std::string program = chosen != nullptr ? chosen : (dir / "ixa-usb").string();
    std::vector<char*> args{program.data()};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    const std::string hostId = std::to_string(getpid());
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + program);
    if (child == 0) {
      pthread_sigmask(SIG_UNBLOCK, &watched, nullptr);
      setenv(ixa::demo::kDemoHostVariable, hostId.c_str(), 1);
      execv(args[0], args.data());
      std::perror(args[0]);
      _exit(127);
    }
    std::fprintf(stderr, "ixa-usb-demo: simulated programmer of model %lld plugged in\n",
                 static_cast<long long>(ixa::sim::kDemoModel));
    for (;;) {
      int signal = 0;
      if (sigwait(&watched, &signal) != 0) continue;
      if (signal == SIGUSR1) {
        programmer.unplug(false);
      } else if (signal == SIGUSR2) {
        programmer.replug(false);
      } else if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT) {
        kill(child, signal);
      } else if (signal == SIGCHLD) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return exitStatus(status);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ixa-usb-demo: %s\n", e.what());
    return 1;
  }
}
