#pragma once
// The catalogue browser (route "devices_browser"): one tab per shown category, one card per
// device, attach marks that follow the programmers as they are plugged in and out. Choosing a
// device replaces this page by the device manager of that device.
#include <memory>
#include <optional>

#include "devices_browser/bloc_devices_browser.h"
#include "ui/navigation/page.h"
#include "ui/screens/usb_hotplug_follower.h"

class QLabel;
class QStackedWidget;
class QTabWidget;

namespace ixa::ui {

class DevicesBrowserScreen final : public Page {
  Q_OBJECT
 public:
  DevicesBrowserScreen(const RouteArgs& args, Navigator& navigator);
  ~DevicesBrowserScreen() override;

  bool settled() const override;
  QString failure() const override;
  QTabWidget* tabs() const { return tabs_; }
  const DevicesBrowserBloc& bloc() const { return *bloc_; }
  // Opens the device manager of `device` in place of this page.
  void openDevice(const OrvDevice& device);

 protected:
  void retranslate() override;

 private:
  void draw(const DevicesBrowserState& state);
  void rebuildTabs(const OrvDeviceCategoryList& catalogue);

  CustomDefaults flavor_;
  std::unique_ptr<DevicesBrowserBloc> bloc_;
  QStackedWidget* body_;
  QWidget* loadingPage_;
  QLabel* loadingReason_;
  QTabWidget* tabs_;
  std::optional<UsbHotplugFollower> hotplug_;
};

}  // namespace ixa::ui
