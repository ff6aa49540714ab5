/*
 * Turns the command line into a ProgramOptions value, or into a message and an exit code for the
 * caller to act on; nothing is printed here. parseProgramOptions declares the options, lets
 * QCommandLineParser split the arguments, answers help and version, then checks the values one
 * group at a time. The first check that fails ends the parse with code 2 and no options. The order
 * matters, since the checks of --route, --open and --load read the device ID stored by an earlier
 * step. asksForHelpOrVersion shares no state with this and looks at the raw arguments only.
 */
#include "ui/app/program_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <string_view>

#include "navigation/route_generator.h"
#include "services/whole_file_writer.h"

namespace ixa::ui {

ParsedOptions parseProgramOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Configurator of programmable TV amplifiers: reads, edits and writes a "
                     "device's configuration through its USB programmer or over NFC."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption flavour(
      QStringLiteral("flavour"), QStringLiteral("Flavour of this run: ixausb (default) or dummy."),
      QStringLiteral("name"), QStringLiteral("ixausb"));
  const QCommandLineOption device(
      QStringLiteral("device"),
      QStringLiteral("Open the device manager of catalogue device ID at start."),
      QStringLiteral("ID"));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Save the window as a PNG file once the first page (and, with --device, the "
                     "device) is drawn, then exit."),
      QStringLiteral("FILE"));
  const QCommandLineOption open(
      QStringLiteral("open"),
      QStringLiteral("With --device: open a detail screen of the device at start: slot:N (the "
                     "filter shown as #N), input:N, output:N (the Nth of the list) or extras."),
      QStringLiteral("SCREEN"));
  const QCommandLineOption load(
      QStringLiteral("load"),
      QStringLiteral("With --device: load a saved configuration file into the device at start, "
                     "as LOAD does."),
      QStringLiteral("FILE"));
  // Taken by the entry point before parsing; listed here so that --help tells of it.
  const QCommandLineOption demo(
      QStringLiteral("demo"),
      QStringLiteral("Start with a simulated USB programmer plugged in (needs umockdev); in an "
                     "NFC flavour (dummy), with a simulated NFC reader and devices to hold to it."));
  const QCommandLineOption route(
      QStringLiteral("route"),
      QStringLiteral("Open the named screen at start, for instance dsp-collaudo (the production "
                     "bench), dsp-collaudo-extravalues or collaudo-graphics."),
      QStringLiteral("NAME"));
  const QCommandLineOption locale(
      QStringLiteral("locale"),
      QStringLiteral("Language of this run: en, fr or it (over the one chosen in View > "
                     "Language, which stays as it was)."),
      QStringLiteral("LANG"));
  parser.addOptions({flavour, device, screenshot, demo, open, load});
  parser.addOption(route);
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("A saved configuration file to open with the device it belongs to (the "
                     "catalogue device whose model the file holds)."),
      QStringLiteral("[FILE]"));
  parser.addOption(locale);

  ParsedOptions result;
  // parse() only reports a failure, where process() would print the error and end the program
  // itself; this way the caller decides what to do with the text. Unknown options and missing
  // values end here.
  if (!parser.parse(arguments)) {
    result.exitCode = 2;
    result.message = parser.errorText().toStdString();
    return result;
  }
  // Tested ahead of the value checks, so --help together with, say, a bad --flavour still shows
  // the help. The exit code keeps its initial 0 and options stays empty.
  if (parser.isSet(help)) {
    result.message = parser.helpText().toStdString();
    return result;
  }
  if (parser.isSet(version)) {
    result.message =
        (QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion())
            .toStdString();
    return result;
  }
  // Which of two values was meant cannot be told: an option with a value given twice is
  // refused, as dsptool refuses it, rather than the last one taken.
  const QStringList given = parser.optionNames();
  // optionNames() lists a name once per occurrence: --device 1 --device 2 gives device twice, and
  // at i = 0 the search from index 1 finds the second. Flags have no values, so a repeated --demo
  // passes.
  for (qsizetype i = 0; i < given.size(); ++i) {
    const bool takesValue = !parser.values(given[i]).isEmpty();
    if (takesValue && given.indexOf(given[i], i + 1) >= 0) {
      result.exitCode = 2;
      result.message = "option --" + given[i].toStdString() + " is given more than once";
      return result;
    }
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() > 1) {
    result.exitCode = 2;
    result.message = "unexpected argument: " + positional.at(1).toStdString();
    return result;
  }

  ProgramOptions options;
  // Without --flavour the parser gives the declared default, ixausb, so the lookup has a key
  // either way.
  options.flavor = flavorByKey(parser.value(flavour).toStdString());
  if (options.flavor == nullptr) {
    result.exitCode = 2;
    result.message =
        "unknown flavour \"" + parser.value(flavour).toStdString() + "\": use ixausb or dummy";
    return result;
  }
  if (parser.isSet(device)) {
    bool ok = false;
    // The whole text must be a decimal number: 12 is taken, 12a leaves ok false. Whether the
    // catalogue holds such a device is not checked here.
    const qlonglong id = parser.value(device).toLongLong(&ok);
    if (!ok) {
      result.exitCode = 2;
      result.message =
          "--device needs a number, got \"" + parser.value(device).toStdString() + "\"";
      return result;
    }
    options.deviceId = id;
  }
  if (parser.isSet(route)) {
    const std::string name = parser.value(route).toStdString();
    const RouteKind kind = RouteGenerator::generateRoute(name);
    // This route needs a device ID, which --route cannot carry, so it gets a message of its own
    // instead of the unknown-route one.
    if (kind == RouteKind::DeviceManager) {
      result.exitCode = 2;
      result.message = "the device manager opens with --device ID, not --route";
      return result;
    }
    if (kind == RouteKind::Error) {
      result.exitCode = 2;
      result.message = "unknown route \"" + name + "\"";
      return result;
    }
    // Relies on --device having been handled above: deviceId is set by now if the option was
    // given.
    if (options.deviceId) {
      result.exitCode = 2;
      result.message = "--route and --device cannot be used together";
      return result;
    }
    options.route = name;
  }
  options.demo = parser.isSet(demo);
  if (parser.isSet(open)) {
    // The value is checked before the need for --device, so a misspelt screen given alone is
    // reported as a misspelling first.
    options.open = parseEditorTarget(parser.value(open).toStdString());
    if (!options.open) {
      result.exitCode = 2;
      result.message = "--open needs slot:N, input:N, output:N or extras, got \"" +
                       parser.value(open).toStdString() + "\"";
      return result;
    }
    if (!options.deviceId) {
      result.exitCode = 2;
      result.message = "--open needs --device";
      return result;
    }
  }
  if (parser.isSet(load)) {
    if (!options.deviceId) {
      result.exitCode = 2;
      result.message = "--load needs --device";
      return result;
    }
    options.load = parser.value(load).toStdString();
  }
  // --open and --load need no entry in the table: without --device each has been refused already,
  // and with --device the first pair stops them.
  if (!positional.isEmpty()) {
    // The file names its device: a device or screen named as well would contradict it.
    for (const auto& [set, name] : {std::pair{parser.isSet(device), "--device"},
                                    std::pair{parser.isSet(route), "--route"}}) {
      if (set) {
        result.exitCode = 2;
        result.message = std::string("FILE and ") + name + " cannot be used together";
        return result;
      }
    }
    options.file = positional.front().toStdString();
  }
  if (parser.isSet(locale)) {
    options.locale = appLocaleByTag(parser.value(locale).toStdString());
    if (!options.locale) {
      result.exitCode = 2;
      result.message =
          "--locale needs en, fr or it, got \"" + parser.value(locale).toStdString() + "\"";
      return result;
    }
  }
  if (parser.isSet(screenshot)) {
    options.screenshot = parser.value(screenshot).toStdString();
    // Said now, not after the window settled: a pipe there would hang the program, a read-only
    // picture would be lost work.
    if (const std::string why = unwritableTargetReason(*options.screenshot); !why.empty()) {
      result.exitCode = 2;
      result.message = "--screenshot: " + why;
      return result;
    }
  }
  // The one place where options is filled, so a caller that finds it empty knows to use exitCode
  // and message.
  result.options = options;
  return result;
}

// Compares the raw text of argv, so it can run before an application object exists. Starts at 1 to
// pass over the program name; with no arguments the loop does not run and the answer is false.
bool asksForHelpOrVersion(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;  // what follows is no option
    if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" ||
        arg == "--version") {
      return true;
    }
  }
  return false;
}

}  // namespace ixa::ui
