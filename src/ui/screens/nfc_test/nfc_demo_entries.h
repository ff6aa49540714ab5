#pragma once
// The NFC demo's hand, offered in the drawer and on F9 while the demo runs: hold the tag that
// fits the current page to the simulated reader (the device of a device manager, a relay wired to
// a DSP 44 on the who-is screen, a text tag on the NFC test), or take it away. The tag may be held
// before READ or WRITE is pressed: the session finds it as it starts.
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace ixa::ui {

class App;
class Page;

struct NfcDemoEntry {
  QString label;
  std::function<void()> run;
};

// Nothing outside the NFC demo.
std::vector<NfcDemoEntry> nfcDemoEntries(Page& page);

// F9 on `window`: holds the current page's tag, or takes the held one away.
void installNfcDemoShortcut(App& window);

}  // namespace ixa::ui
