#pragma once
// One-shot outcomes that DeviceManagerBloc reports to the screen without a new state: saving
// ends at DeviceManagerStateIdle whether or not the file was written, so the screen learns the
// result here and shows its text.
#include <string>
#include <string_view>

namespace ixa {

struct DeviceManagerNotice {
  enum class Kind {
    ConfigSaved,     // the configuration file is on disk
    ConfigNotSaved,  // the configuration file was not written
    PdfNotCreated,   // the PDF report was not written (success is DeviceManagerStatePdfCreated)
    ConfigWrongDataSize,     // the chosen configuration file is too short for its release fields
    ConfigNotLoaded,         // the chosen configuration file could not be read
    ConfigOtherModel,        // the chosen configuration file belongs to another model
    ConfigNotConfiguration,  // the chosen file is not a configuration of the device's layout
    ConfigSaveCancelled,     // the save chooser was left without a file: nothing to show
    ConfigLoaded,            // the chosen configuration file was read and goes to the model
    // The image just shown (read from the device or loaded from a file) holds values outside
    // the description's limits, which `error` names: the installer sees and corrects them, and
    // WRITE refuses the model until then. Comes right after DeviceManagerStateLoaded.
    ValuesOutOfRange,
  };

  Kind kind = Kind::ConfigSaved;
  std::string path;   // the file concerned, when one was chosen
  std::string error;  // why it failed; empty on success

  // Key of the text to show in the translation table: "saved", "filenotsaved", "wrongdatasize",
  // "filenotread", "fileothermodel", "filenotconfig", "canceledbyuser", "loadedfile",
  // "values_out_of_range".
  std::string_view textKey() const noexcept;
  bool failed() const noexcept { return kind != Kind::ConfigSaved && kind != Kind::ConfigLoaded; }
  // The toast's text: the translated text, then the file concerned when the user should see
  // where it went or which it was ("SAVED" with the full path, "LOADED: " with the file name),
  // or the fields at fault.
  std::string shownText() const;
  // Whether the screen shows the notice at all (a cancelled chooser says nothing).
  bool shown() const noexcept { return kind != Kind::ConfigSaveCancelled; }

  bool operator==(const DeviceManagerNotice&) const = default;
};

}  // namespace ixa
