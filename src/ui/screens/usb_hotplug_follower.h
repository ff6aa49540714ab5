#pragma once
// What a screen showing attach marks does with programmers plugged in or out: at start it logs
// whether any is present; after every hot-plug notification it refreshes the attached lists and
// calls the screen back. The subscription ends with the follower.
#include <QMetaObject>
#include <functional>

namespace ixa::ui {

class Page;

class UsbHotplugFollower {
 public:
  // `changed` runs on the UI loop after the attached lists were refreshed; `tag` heads the logs.
  UsbHotplugFollower(Page& page, const char* tag, std::function<void()> changed);
  ~UsbHotplugFollower();
  UsbHotplugFollower(const UsbHotplugFollower&) = delete;
  UsbHotplugFollower& operator=(const UsbHotplugFollower&) = delete;

  // False when the program has no hot-plug notifier (nothing to follow).
  bool following() const { return static_cast<bool>(connection_); }

 private:
  QMetaObject::Connection connection_;
};

}  // namespace ixa::ui
