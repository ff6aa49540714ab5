#pragma once
// DevicesBrowserBloc: reads the device catalogue for the catalogue browser.
//
// Guarantees: LoadDevices emits Idle, Loading, then Loaded with the catalogue, or LoadFailed
// with a readable reason (the error is logged too); the object stays usable after a failure.
#include <functional>
#include <string>

#include "devices_browser/devices_browser_event.h"
#include "devices_browser/devices_browser_state.h"
#include "utils/closable_bloc.h"

namespace ixa {

class DevicesBrowserBloc final : public ClosableBloc<DevicesBrowserState, DevicesBrowserEvent> {
 public:
  // Reads a catalogue by asset path; throws on failure.
  using CatalogueLoader = std::function<OrvDeviceCategoryList(const std::string& assetPath)>;

  // Starts at DevicesBrowserStateIdle. Without a loader the shipped asset is read.
  explicit DevicesBrowserBloc(PostFn post, CatalogueLoader loader = {});

 protected:
  void mapEventToState(const DevicesBrowserEvent& event, EventScope scope) override;

 private:
  CatalogueLoader loader_;
};

}  // namespace ixa
