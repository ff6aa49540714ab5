#pragma once
// `ixa-usb --demo`: the program with a simulated programmer plugged in, for trying it without
// hardware. The simulation lives in the demo host "ixa-usb-demo" (src/platform/usb_sim), which
// the program does not link: the program hands itself over to the host, which plugs the
// programmer on a simulated bus and starts the program again on that bus.
#include <string>

namespace ixa::demo {

// Call first thing in main, before anything starts libusb. With "--demo" among the arguments
// (outside a demo), replaces this process by the demo host beside the executable, passing the
// other arguments on; it does not return then. Without "--demo", or with "--flavour" naming an NFC
// flavour (whose demo the program runs itself, with a simulated NFC reader), it returns at once. Throws
// std::runtime_error when the host cannot be started.
void restartAsDemoIfAsked(int argc, char** argv);

// True inside a demo started that way.
bool isDemo();

// Plugs the demo's programmer in or out, as a hand at the USB socket would; the hot-plug
// notifier then reports it. False (and nothing happens) outside a demo.
bool setDemoProgrammerPlugged(bool plugged);
// Whether the programmer is plugged in, as far as this process asked; true when a demo starts.
bool demoProgrammerPlugged();

// The name of the environment variable through which the host tells the program its id.
inline constexpr const char* kDemoHostVariable = "IXA_DEMO_HOST";

}  // namespace ixa::demo
