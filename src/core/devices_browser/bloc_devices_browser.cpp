/*
 * Turns one load request into a run of states: Idle, Loading, then the catalogue or the reason it
 * could not be read. The loader is injected, so the event handling does not depend on where the
 * catalogue comes from.
 */
#include "devices_browser/bloc_devices_browser.h"

#include <exception>

#include "utils/debug_console.h"

namespace ixa {

namespace {
constexpr const char* kTag = "bloc_devices_browser";
}

DevicesBrowserBloc::DevicesBrowserBloc(PostFn post, CatalogueLoader loader)
    : ClosableBloc(DevicesBrowserStateIdle{}, std::move(post), "DevicesBrowserBloc"),
      loader_(loader ? std::move(loader)
                     : CatalogueLoader(&OrvDeviceCategoryList::getFromJsonAsset)) {}

void DevicesBrowserBloc::mapEventToState(const DevicesBrowserEvent& event, EventScope scope) {
  logSuccess("DevicesBrowserBloc <mapEventToState> event is <" + event.toString() + ">", kTag);
  scope.emit(DevicesBrowserStateIdle{});
  scope.emit(DevicesBrowserStateLoading{});
  logInfo("asset file is: " + event.assetPath, kTag);
  try {
    OrvDeviceCategoryList catalogue = loader_(event.assetPath);
    logInfo("DevicesBrowserBloc Device List from asset file is: " + catalogue.toString(), kTag);
    // The catalogue is moved into the state here, so the log line that reads it has to come first.
    scope.emit(DevicesBrowserStateLoaded{std::move(catalogue)});
  } catch (const std::exception& e) {
    logError("DevicesBrowserBloc: the catalogue <" + event.assetPath +
                 "> could not be read: " + e.what(),
             kTag);
    scope.emit(DevicesBrowserStateLoadFailed{e.what()});
  }
  // Placed after the try block so that a failed load ends its event too.
  scope.done();
}

}  // namespace ixa
