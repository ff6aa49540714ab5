#pragma once
// The order in which a device screen's models arrive and are drawn, as a state machine:
//
//   Opening ──model──▶ Showing ◀──model── Failed
//      │                  ▲   └──error──▶ Failed
//      │ first file       │ the file's model, or the file refused / of another device
//      ▼ queued           │
//   Holding (the description's model, undrawn, while the first file loads over it)
//
// The screen opens on its description's model. A file named before that model arrives (the
// command line, a drop) loads over it without the description's values being drawn first; if
// the file is refused, the held model is drawn after all. Every model drawn after the first is
// one step of the undo history, named by what brought it (a READ, a file's LOAD, a RESET) and
// clean unless it is a RESET. No Qt here: the screen feeds in what its logic object reports and
// does what the answers say.
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "device_manager/device_manager_state.h"

namespace ixa {

class DeviceLoadSequence {
 public:
  enum class Phase {
    Opening,  // nothing drawn yet
    Holding,  // the description's model waits, undrawn, for the first file loaded over it
    Showing,  // a model is drawn
    Failed,   // the last load ended in an error, shown in place of the body
  };

  // A model to draw in place of `replaced` (nothing for the first one drawn).
  struct Draw {
    DeviceManagerStateLoaded loaded;
    std::shared_ptr<OrvDeviceDsp> replaced;
    std::string stepName;  // the history step it makes ("Read", "Load a.ixa", "Reset")
    bool clean = true;     // the model stands saved or on the device
    std::string file;      // the file it was loaded from; empty: device, description or RESET
  };
  // Hold the arrived model undrawn and LOAD `path` over it.
  struct LoadFirstFile {
    std::shared_ptr<OrvDeviceDsp> over;
    std::string path;
  };

  Phase phase() const noexcept { return phase_; }
  bool settled() const noexcept { return phase_ == Phase::Showing || phase_ == Phase::Failed; }
  // The model drawn last, with the plans and layouts it was loaded with; empty before the first.
  const DeviceManagerStateLoaded& shown() const noexcept { return shown_; }
  // The file the drawn model was loaded from or last saved to; empty when it came from the
  // device, the description or a RESET.
  const std::string& shownFile() const noexcept { return shownFile_; }
  // Why the last load failed while that is shown; empty otherwise.
  const std::string& failure() const noexcept { return failure_; }

  // Before the first model arrives: LOAD `path` over it before anything is drawn. False, and
  // nothing queued, once the sequence has left Opening.
  bool queueFirstFile(std::string path);
  // A model arrived (DeviceManagerStateLoaded).
  std::variant<Draw, LoadFirstFile> modelArrived(const DeviceManagerStateLoaded& loaded);
  // The first file was refused, or was read from another device: the held model to draw now;
  // nothing when none is held.
  std::optional<Draw> releaseHeld();
  // A load ended in an error (`reason` may be empty): nothing waits any more.
  void loadFailed(std::string reason);
  // A load ended without a model and without an error (an image of another device): the model
  // drawn stays, and the step and file that load announced are dropped.
  void loadEndedWithoutModel();

  // A configuration file was read for the next model (its LOAD goes on with that model).
  void fileRead(const std::string& path);
  // The drawn model was saved to `path`; true when that changed shownFile().
  bool fileSaved(const std::string& path);
  // The next model drawn is the step `stepName`; `clean` when it stands saved or on the device
  // (a READ of what the device holds), not for a RESET to the description's values.
  void expectStep(std::string stepName, bool clean);
  // The model a file read now is loaded over: the drawn one, else the held one; nullptr before
  // any arrived.
  const OrvDeviceDsp* modelForFile() const noexcept;

 private:
  struct Step {
    std::string name;
    bool clean = true;
  };
  Draw drawOf(const DeviceManagerStateLoaded& loaded, std::shared_ptr<OrvDeviceDsp> replaced,
              Step step, std::string file);

  Phase phase_ = Phase::Opening;
  DeviceManagerStateLoaded shown_;
  std::optional<DeviceManagerStateLoaded> held_;
  std::optional<std::string> firstFile_;
  std::optional<Step> expected_;
  std::string loadingFile_;  // the file of a LOAD under way, until its model is drawn
  std::string shownFile_;
  std::string failure_;
};

}  // namespace ixa
