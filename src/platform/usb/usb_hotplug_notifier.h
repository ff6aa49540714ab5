#pragma once
// The process-wide source of USB hot-plug notifications, delivered on the UI thread.
//
// It listens to libusb's hot-plug API where the platform supports it, and otherwise compares a
// fresh enumeration with the previous one at a fixed interval. Either way usbEvent is emitted on
// the thread that owns the notifier, once per device added or removed, and lastEvent() holds the
// latest event. Two identical events in a row may be reported once.
//
// Thread guarantees: with libusb's hot-plug API the notifier owns one thread, which handles
// libusb's events; the callback (on that thread or on any other that handles libusb's events)
// only queues the event to the notifier's thread. The destructor silences the callback and joins
// the thread before any other member goes away; an event still queued then is dropped with the
// notifier. Everything else, the polling included, runs on the notifier's thread.
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "usb/usb_device_record.h"
#include "usb/usb_hotplug_event.h"

class QTimer;

namespace ixa {

class UsbHotplugNotifier final : public QObject {
  Q_OBJECT

 public:
  enum class Source { Automatic, Polling };

  explicit UsbHotplugNotifier(Source source = Source::Automatic,
                              std::chrono::milliseconds pollInterval = std::chrono::seconds(1),
                              QObject* parent = nullptr);
  ~UsbHotplugNotifier() override;

  // The notifier of the program, created on first use; call it on the UI thread once the
  // application object exists (it becomes the notifier's parent).
  static UsbHotplugNotifier& instance();

  const std::optional<UsbHotplugEvent>& lastEvent() const { return last_; }
  // True when libusb reports the events, false when the notifier polls.
  bool usesLibusbHotplug() const { return watch_ != nullptr; }

 Q_SIGNALS:
  void usbEvent(const ixa::UsbHotplugEvent& event);

 private:
  class LibusbWatch;

  void publish(const UsbHotplugEvent& event);
  void poll();

  QTimer* timer_ = nullptr;
  std::vector<UsbDeviceRecord> snapshot_;
  std::optional<UsbHotplugEvent> last_;
  std::unique_ptr<LibusbWatch> watch_;  // last, so that its thread stops first
};

}  // namespace ixa
