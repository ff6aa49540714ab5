#pragma once
// dsptool commands: each unit registers its commands with DSPTOOL_COMMAND.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace ixa {
struct OrvDeviceDsp;
}

namespace ixa {
class Channel_Plans;
}

namespace dsptool {

// Parsed command line of one command: positional words and "--name value" options. An option
// given twice is refused (which value was meant cannot be told); a word such as "-1" is a
// negative number, left to the command to judge, not an option.
class Args {
 public:
  Args(std::vector<std::string> words, const std::vector<std::string>& valueOptions,
       const std::vector<std::string>& flagOptions = {});
  const std::vector<std::string>& positional() const { return positional_; }
  // The n-th positional word, or a usage error naming `what`.
  const std::string& at(std::size_t n, const std::string& what) const;
  std::optional<std::string> option(const std::string& name) const;
  std::string option(const std::string& name, const std::string& fallback) const;
  // Every value of an option given more than once ("--want A --want B"), in order; option()
  // gives the last.
  std::vector<std::string> options(const std::string& name) const;
  // True when the value-less option `name` (such as "--reveal") was given.
  bool flag(const std::string& name) const { return flags_.count(name) != 0; }

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> options_;
  std::map<std::string, std::vector<std::string>> repeated_;
  std::set<std::string> flags_;
};

// A failure that the tool reports as one line on standard error, exit status 1.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using CommandFn = std::function<int(const Args&)>;

struct Command {
  std::string usage;
  std::vector<std::string> valueOptions;  // options that take a value, e.g. "--flavour"
  CommandFn run;
  std::vector<std::string> flagOptions{};  // options without a value, e.g. "--reveal"
  // Most positional words the command takes; more are refused before it runs. Absent: counted
  // from `usage` (see usagePositionalLimit).
  std::optional<std::size_t> maxPositional{};
  // Exit status of a failure (a ToolError or a refused command line). `diff` answers with 1
  // when the configurations differ, so its failures exit 2, as diff(1) does.
  int failureStatus = 1;
};

// The positional words a usage line allows: every word that is not an option or an option's
// value ("ID [IMAGE] [--flavour F] -o OUT" allows 2). No limit when the usage has alternatives
// ("|" outside an option's value) or repetition ("..."), which a count cannot express.
std::optional<std::size_t> usagePositionalLimit(const std::string& usage,
                                                const std::vector<std::string>& valueOptions);

// Refuses more positional words than `command` takes, naming the first extra one.
void checkPositionalCount(const Command& command, const Args& args);

// The whole regular file at `path`; `what` names it in errors ("MODELJSON"). A folder, a pipe, a
// device node, a missing or unreadable file is a ToolError saying why; nothing but a regular file
// is ever opened, so the tool never blocks on its input.
std::vector<std::uint8_t> readInputFile(const std::string& path, const std::string& what);
// Configuration images are no plain input: they go through loadImageArg (image_arg.h), the loader
// LOAD uses.

// Writes `bytes` to `path` through the programs' one writer (services/whole_file_writer.h): the
// file is replaced whole once the bytes are on disk, through a link, never when it is read-only
// or not a regular file; a ToolError saying why otherwise.
void writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A ToolError when the writer would refuse `path` (a pipe, a folder, a read-only file): said
// before the work whose result goes there.
void checkOutputPath(const std::string& path);
// Whether `name` ends in `suffix` (lower case), whatever the case of its letters (".SVG").
bool endsWithIgnoringCase(const std::string& name, const std::string& suffix);

std::map<std::string, Command>& commands();
bool registerCommand(const std::string& name, Command command);
// A sub-command of command `name` ("nfc read" beside "nfc frame"), for units that extend a command
// another unit registers. The command's first word picks it; other words go to the command as
// registered. Options of both are accepted. Independent of the order of registration.
bool registerSubcommand(const std::string& name, const std::string& sub, Command command);

// The whole number `text`, from `min` to `max`; `what` names it in errors: "WHAT must be a whole
// number, not "x"" or "WHAT x is out of range (min..max)". With `secret` (a password) the text
// never appears in the error.
std::int64_t wholeNumberArg(const std::string& text, const std::string& what, std::int64_t min,
                            std::int64_t max, bool secret = false);

// The model number at positional n: a whole number from 0 up. Being a number, it can only name
// a description file, never a path elsewhere.
std::int64_t modelIdArg(const Args& args, std::size_t n);

// The description of model `id` in the selected flavour; a ToolError saying which file and why
// when there is none.
std::shared_ptr<ixa::OrvDeviceDsp> loadDescription(std::int64_t id);

// The description of model `id` and the channel plans; when positional 1 names an IMAGE, the
// description holds that image, loaded as LOAD loads a file (refused as LOAD refuses it; fields
// out of range are a warning) and read with the plan the image selects.
struct ShownConfiguration {
  std::shared_ptr<ixa::OrvDeviceDsp> device;
  std::shared_ptr<const ixa::Channel_Plans> plans;
};
ShownConfiguration loadShownConfiguration(const Args& args, std::int64_t id);

// Selects the flavour named by --flavour (default "ixausb"); unknown names are a ToolError.
void selectFlavourOption(const Args& args);

// Selects the language named by --locale (default "en"); unknown tags are a ToolError.
void selectLocaleOption(const Args& args);

}  // namespace dsptool

#define DSPTOOL_CAT2(a, b) a##b
#define DSPTOOL_CAT(a, b) DSPTOOL_CAT2(a, b)
#define DSPTOOL_COMMAND(name, ...)                              \
  static const bool DSPTOOL_CAT(dsptoolRegistered_, __LINE__) = \
      ::dsptool::registerCommand(name, __VA_ARGS__)
#define DSPTOOL_SUBCOMMAND(name, sub, ...)                      \
  static const bool DSPTOOL_CAT(dsptoolRegistered_, __LINE__) = \
      ::dsptool::registerSubcommand(name, sub, __VA_ARGS__)
