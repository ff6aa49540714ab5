/*
 * Works out which single demo action fits the moment: take away the tag being held, or else hold
 * the one that suits the current page. nfcDemoEntries() makes that choice, and the F9 shortcut
 * runs its result. Nothing is remembered here; what is held is asked of nfc_demo on each call, so
 * repeated presses follow its state.
 */
#include "ui/screens/nfc_test/nfc_demo_entries.h"

#include <QShortcut>

#include "platform/nfc/nfc_demo.h"
#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/nfc_test/test_nfc_screen.h"
#include "ui/screens/nfc_test/test_zepd_screen.h"

namespace ixa::ui {

namespace {

// The device the who-is demo's relay is wired to.
constexpr std::int64_t kRelayDevice = 44;
constexpr const char* kDemoText = "Hello from the NFC demo";

// Picks the tag by the page's concrete type; a page of another type gets no entry. The actions
// capture the device and flavor by value instead of the page, so an entry can still run after its
// page is gone.
std::optional<NfcDemoEntry> holdEntry(Page& page) {
  if (auto* manager = qobject_cast<DeviceManagerScreen*>(&page)) {
    const OrvDevice device = manager->catalogueDevice();
    const CustomDefaults flavor = manager->flavor();
    // On the device manager of a relay the relay itself is held, not a device tag.
    if (device.type == OrvDeviceType::DSPZEPD) {
      return NfcDemoEntry{QObject::tr("DEMO: hold the relay of %1 to the reader (F9)")
                              .arg(QString::fromStdString(device.name)),
                          [device, flavor] { nfc_demo::holdRelay(device.deviceId, flavor); }};
    }
    return NfcDemoEntry{
        QObject::tr("DEMO: hold %1 to the reader (F9)").arg(QString::fromStdString(device.name)),
        [device, flavor] { nfc_demo::holdDevice(device.deviceId, flavor); }};
  }
  if (auto* whoIs = qobject_cast<TestZepdScreen*>(&page)) {
    const CustomDefaults flavor = whoIs->flavor();
    return NfcDemoEntry{QObject::tr("DEMO: hold a relay wired to device %1 (F9)").arg(kRelayDevice),
                        [flavor] { nfc_demo::holdRelay(kRelayDevice, flavor); }};
  }
  if (qobject_cast<TestNfcScreen*>(&page) != nullptr) {
    return NfcDemoEntry{QObject::tr("DEMO: hold a text tag to the reader (F9)"),
                        [] { nfc_demo::holdTextTag(kDemoText); }};
  }
  return std::nullopt;
}

std::optional<NfcDemoEntry> takeAwayEntry() {
  const std::string held = nfc_demo::holding();
  if (held.empty()) return std::nullopt;
  return NfcDemoEntry{QObject::tr("DEMO: take the %1 away (F9)").arg(QString::fromStdString(held)),
                      [] { nfc_demo::takeAway(); }};
}

}  // namespace

// Returns at most one entry. Taking away comes first, so a second tag is not offered while one is
// held.
std::vector<NfcDemoEntry> nfcDemoEntries(Page& page) {
  std::vector<NfcDemoEntry> entries;
  if (!nfc_demo::active()) return entries;
  if (auto away = takeAwayEntry()) {
    entries.push_back(std::move(*away));
  } else if (auto hold = holdEntry(page)) {
    entries.push_back(std::move(*hold));
  }
  return entries;
}

void installNfcDemoShortcut(App& window) {
  if (!nfc_demo::active()) return;
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F9), &window);
  // Application-wide, so that F9 also works while another window of the program is active.
  shortcut->setContext(Qt::ApplicationShortcut);
  QObject::connect(shortcut, &QShortcut::activated, &window, [&window] {
    Page* page = window.navigator().top();
    if (page == nullptr) return;
    // Built anew at each press, because both the top page and the held tag may have changed since
    // the last one.
    const std::vector<NfcDemoEntry> entries = nfcDemoEntries(*page);
    if (!entries.empty()) entries.front().run();
  });
}

}  // namespace ixa::ui
