#include "platform/usb/usb_hotplug_notifier.h"

#include <libusb.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/usb/libusb_enumerator.h"

namespace ixa {

namespace {

// The watches whose callback is registered. libusb may run a callback on any thread that handles
// its events (a synchronous transfer does too) and may still be running one when the
// deregistration returns, so a callback first checks here, under the lock, that its watch stands.
std::mutex& liveWatchesMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<const void*>& liveWatches() {
  static std::set<const void*> watches;
  return watches;
}

}  // namespace

// libusb's hot-plug callback plus a thread that runs libusb's event handling, which is where the
// callbacks come from. The callback only hands the event over to the notifier's thread; it never
// runs once the watch's destructor has returned, and the destructor joins the thread.
class UsbHotplugNotifier::LibusbWatch {
 public:
  // Throws nothing; registered() tells whether libusb accepted the callback.
  explicit LibusbWatch(UsbHotplugNotifier* owner) : owner_(owner) {
    const auto events = static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                                          LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT);
    registered_ = libusb_hotplug_register_callback(
                      nullptr, events, LIBUSB_HOTPLUG_NO_FLAGS, LIBUSB_HOTPLUG_MATCH_ANY,
                      LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, &LibusbWatch::onEvent,
                      this, &handle_) == LIBUSB_SUCCESS;
    if (!registered_) return;
    {
      const std::scoped_lock lock(liveWatchesMutex());
      liveWatches().insert(this);
    }
    thread_ = std::thread([this] { run(); });
  }
  ~LibusbWatch() {
    if (!registered_) return;
    stop_ = true;
    libusb_hotplug_deregister_callback(nullptr, handle_);
    {
      const std::scoped_lock lock(liveWatchesMutex());
      liveWatches().erase(this);
    }
    thread_.join();
  }
  LibusbWatch(const LibusbWatch&) = delete;
  LibusbWatch& operator=(const LibusbWatch&) = delete;

  bool registered() const { return registered_; }

 private:
  // The short tick bounds the wait for stop_ when the notifier goes away.
  void run() {
    while (!stop_) {
      timeval tick{0, 100000};
      libusb_handle_events_timeout_completed(nullptr, &tick, nullptr);
    }
  }

  static int LIBUSB_CALL onEvent(libusb_context*, libusb_device* device, libusb_hotplug_event event,
                                 void* self) {
    const std::scoped_lock lock(liveWatchesMutex());
    if (liveWatches().count(self) == 0) return 0;  // its watch is gone (being deregistered)
    auto* watch = static_cast<LibusbWatch*>(self);
    UsbHotplugEvent reported;
    reported.kind = event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED ? UsbHotplugKind::Added
                                                                 : UsbHotplugKind::Removed;
    reported.number = libusb_get_device_address(device);
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) == LIBUSB_SUCCESS) {
      reported.vendorId = descriptor.idVendor;
      reported.productId = descriptor.idProduct;
    }
    // The owner outlives its watch; Qt drops the event if the owner is gone before it is
    // delivered.
    UsbHotplugNotifier* owner = watch->owner_;
    QMetaObject::invokeMethod(
        owner, [owner, reported] { owner->publish(reported); }, Qt::QueuedConnection);
    return 0;  // stay registered
  }

  UsbHotplugNotifier* const owner_;
  libusb_hotplug_callback_handle handle_ = 0;
  bool registered_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: started after the members above, joined before they go
};

UsbHotplugNotifier::UsbHotplugNotifier(Source source, std::chrono::milliseconds pollInterval,
                                       QObject* parent)
    : QObject(parent) {
  // A libusb that cannot start reports nothing, ever (the start-up logged why).
  if (libusbInitDefaultContext() != LIBUSB_SUCCESS) return;
  if (source == Source::Automatic && libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0) {
    auto watch = std::make_unique<LibusbWatch>(this);
    if (watch->registered()) watch_ = std::move(watch);
  }
  if (watch_ == nullptr) {
    snapshot_ = libusbEnumerator().enumerate();
    timer_ = new QTimer(this);
    timer_->setInterval(pollInterval);
    connect(timer_, &QTimer::timeout, this, &UsbHotplugNotifier::poll);
    timer_->start();
  }
}

// The watch is the last member, so it goes first: its thread is joined and its callback silenced
// while the rest of the notifier still stands.
UsbHotplugNotifier::~UsbHotplugNotifier() = default;

UsbHotplugNotifier& UsbHotplugNotifier::instance() {
  static QPointer<UsbHotplugNotifier> notifier;
  if (notifier.isNull()) {
    notifier = new UsbHotplugNotifier(Source::Automatic, std::chrono::seconds(1),
                                      QCoreApplication::instance());
  }
  return *notifier;
}

void UsbHotplugNotifier::publish(const UsbHotplugEvent& event) {
  last_ = event;
  Q_EMIT usbEvent(event);
}

void UsbHotplugNotifier::poll() {
  std::vector<UsbDeviceRecord> current = libusbEnumerator().enumerate();
  const auto contains = [](const std::vector<UsbDeviceRecord>& list, const UsbDeviceRecord& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
  };
  const auto eventFor = [](UsbHotplugKind kind, const UsbDeviceRecord& record) {
    UsbHotplugEvent event;
    event.kind = kind;
    std::from_chars(record.address.data(), record.address.data() + record.address.size(),
                    event.number);
    event.vendorId = record.vendorId;
    event.productId = record.productId;
    return event;
  };
  const std::vector<UsbDeviceRecord> previous = std::exchange(snapshot_, current);
  for (const UsbDeviceRecord& record : previous) {
    if (!contains(current, record)) publish(eventFor(UsbHotplugKind::Removed, record));
  }
  for (const UsbDeviceRecord& record : current) {
    if (!contains(previous, record)) publish(eventFor(UsbHotplugKind::Added, record));
  }
}

}  // namespace ixa
