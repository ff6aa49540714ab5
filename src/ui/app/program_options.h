#pragma once
// The program's command line: --flavour, --device, --open, --screenshot, a configuration FILE to
// open (and --help, --version).
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/editor_target.h"
#include "i18n/app_locale.h"
#include "utils/global_var.h"

namespace ixa::ui {

struct ProgramOptions {
  const CustomDefaults* flavor = nullptr;  // the flavour of this run
  std::optional<std::int64_t> deviceId;    // open this catalogue device at start
  std::optional<std::string> screenshot;   // save the window here once drawn, then exit
  std::optional<std::string> route;        // open this named route at start
  bool demo = false;  // --demo reached the program: an NFC flavour's demo (simulated NFC reader)
  std::optional<EditorTarget> open;        // with --device: open this detail screen at start
  std::optional<std::string> load;         // with --device: load this configuration file at start
  // A configuration file to open at start with the catalogue device it belongs to.
  std::optional<std::string> file;
  std::optional<AppLocale> locale;         // this run's language, over the remembered choice
};

struct ParsedOptions {
  std::optional<ProgramOptions> options;  // nothing: see exitCode and message
  int exitCode = 0;                       // 0 for --help/--version, 2 for a bad command line
  std::string message;                    // what to print (help text or the error)
};

// Parses `arguments` (program name first). Needs a QCoreApplication for --help's texts.
ParsedOptions parseProgramOptions(const QStringList& arguments);

// Whether the command line asks for the help or the version (-h, --help, --help-all, -v,
// --version), which the program answers without a display: with a QCoreApplication only.
bool asksForHelpOrVersion(int argc, const char* const* argv);

}  // namespace ixa::ui
