/*
 * Sorts a command line into positional words, flags and options with values, and keeps the table
 * of commands that the tool can run. Each registration stores its command or sub-command and then
 * rebuilds the merged entry in commands(), so units may register in whatever order they start. The
 * tables are statics inside functions and therefore exist at first use. The remaining helpers turn
 * arguments into ids, models, files and settings; they report bad input by throwing ToolError,
 * which leaves the commands free of error codes.
 */
#include "command_registry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "i18n/app_locale.h"
#include "i18n/strings.h"
#include "image_arg.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "services/checked_file_reader.h"
#include "services/whole_file_writer.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace dsptool {

namespace {

// "--name" or "-x"; "-1" is a negative number.
bool isOptionWord(const std::string& w) {
  if (w.rfind("--", 0) == 0) return true;
  // A lone "-" and a longer word with one dash, such as "-out", count as positional.
  return w.size() == 2 && w[0] == '-' && w[1] != '-' && (w[1] < '0' || w[1] > '9');
}

// Options that each name one item of a list (plan's wanted channels per input), so they may be
// given more than once; any other option given twice is refused.
bool isRepeatable(const std::string& w) { return w == "--want"; }

}  // namespace

// Walks the words once. A word that follows a value option is taken as its value unseen, even if
// it starts with a dash, so "-o --x" stores "--x" under "-o".
Args::Args(std::vector<std::string> words, const std::vector<std::string>& valueOptions,
           const std::vector<std::string>& flagOptions) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (isOptionWord(w)) {
      if (flags_.count(w) != 0 || (options_.count(w) != 0 && !isRepeatable(w))) {
        throw ToolError("option " + w + " is given more than once");
      }
      if (std::find(flagOptions.begin(), flagOptions.end(), w) != flagOptions.end()) {
        flags_.insert(w);
        continue;
      }
      if (std::find(valueOptions.begin(), valueOptions.end(), w) == valueOptions.end()) {
        throw ToolError("unknown option " + w);
      }
      if (i + 1 >= words.size()) throw ToolError("option " + w + " needs a value");
      // With --want given twice, options_ keeps the last value, while repeated_ keeps both in the
      // order given; option() reads the first map and options() the second.
      options_[w] = words[++i];
      repeated_[w].push_back(options_[w]);
    } else {
      positional_.push_back(w);
    }
  }
}

// The reference points into this Args, so it must not outlive it.
const std::string& Args::at(std::size_t n, const std::string& what) const {
  if (n >= positional_.size()) throw ToolError("missing " + what);
  return positional_[n];
}

std::optional<std::string> Args::option(const std::string& name) const {
  const auto it = options_.find(name);
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

std::string Args::option(const std::string& name, const std::string& fallback) const {
  return option(name).value_or(fallback);
}

std::vector<std::string> Args::options(const std::string& name) const {
  const auto it = repeated_.find(name);
  return it == repeated_.end() ? std::vector<std::string>{} : it->second;
}

std::map<std::string, Command>& commands() {
  static std::map<std::string, Command> all;
  return all;
}

namespace {

// Commands as their units registered them, and the sub-commands other units added.
std::map<std::string, Command>& baseCommands() {
  static std::map<std::string, Command> all;
  return all;
}

std::map<std::string, std::map<std::string, Command>>& subcommands() {
  static std::map<std::string, std::map<std::string, Command>> all;
  return all;
}

void addUnique(std::vector<std::string>& into, const std::vector<std::string>& more) {
  for (const std::string& item : more) {
    if (std::find(into.begin(), into.end(), item) == into.end()) into.push_back(item);
  }
}

// The command the tool runs under `name`: the registered one, with its sub-commands in front.
void rebuild(const std::string& name) {
  const auto subs = subcommands().find(name);
  const auto base = baseCommands().find(name);
  // Without sub-commands the call came from registerCommand, which has just stored the base entry,
  // so base is valid here.
  if (subs == subcommands().end()) {
    commands()[name] = base->second;
    return;
  }
  // A sub-command may be registered before its base command, or have none; the merge then starts
  // from an empty Command.
  Command merged = base != baseCommands().end() ? base->second : Command{};
  for (const auto& [sub, command] : subs->second) {
    // A base usage "list" with sub-commands a ("ID") and b ("FILE") becomes "list | a ID | b
    // FILE".
    merged.usage += (merged.usage.empty() ? "" : " | ") + sub + " " + command.usage;
    // The options are pooled because the words are already parsed when run picks the sub-command.
    addUnique(merged.valueOptions, command.valueOptions);
    addUnique(merged.flagOptions, command.flagOptions);
  }
  // Captures only the name and looks the entries up when it runs. The sub-command gets the whole
  // Args: its own word is still positional 0 and its arguments start at 1.
  merged.run = [name](const Args& args) {
    const auto& subs = subcommands().at(name);
    if (!args.positional().empty()) {
      const auto sub = subs.find(args.positional().front());
      if (sub != subs.end()) return sub->second.run(args);
    }
    // A first word that names no sub-command is left to the base command to judge.
    const auto base = baseCommands().find(name);
    if (base == baseCommands().end()) {
      std::string known;
      for (const auto& [word, command] : subs) known += (known.empty() ? "" : ", ") + word;
      throw ToolError("unknown " + name + " command (" + known + ")");
    }
    return base->second.run(args);
  };
  commands()[name] = std::move(merged);
}

}  // namespace

bool registerCommand(const std::string& name, Command command) {
  baseCommands()[name] = std::move(command);
  rebuild(name);
  return true;
}

bool registerSubcommand(const std::string& name, const std::string& sub, Command command) {
  subcommands()[name][sub] = std::move(command);
  rebuild(name);
  return true;
}

// Accepts the range min to max, both included. With secret set, neither error message repeats the
// text.
std::int64_t wholeNumberArg(const std::string& text, const std::string& what, std::int64_t min,
                            std::int64_t max, bool secret) {
  std::int64_t value = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  // A number too big for 64 bits still consists of digits, so it is reported as out of range and
  // not as "must be a whole number". "12x" fails because parsing stops before the end, and "+5"
  // because from_chars takes no plus sign.
  const bool digits = !text.empty() && end == last &&
                      (error == std::errc() || error == std::errc::result_out_of_range);
  if (!digits) {
    throw ToolError(what + " must be a whole number" + (secret ? "" : ", not \"" + text + "\""));
  }
  if (error != std::errc() || value < min || value > max) {
    const std::string range = max == std::numeric_limits<std::int64_t>::max()
                                  ? "from " + std::to_string(min) + " up"
                                  : std::to_string(min) + ".." + std::to_string(max);
    throw ToolError(what + (secret ? "" : " " + text) + " is out of range (" + range + ")");
  }
  return value;
}

std::int64_t modelIdArg(const Args& args, std::size_t n) {
  return wholeNumberArg(args.at(n, "ID"), "ID", 0, std::numeric_limits<std::int64_t>::max());
}

std::shared_ptr<ixa::OrvDeviceDsp> loadDescription(std::int64_t id) {
  ixa::DescriptionLoad load =
      ixa::OrvDevice::loadFromJsonAsset("assets/configs/devs/" + std::to_string(id) + ".json");
  if (!load.device)
    throw ToolError("no description for model " + std::to_string(id) + ": " + load.error);
  return load.device;
}

// Positional 0 is taken to be the ID, so an image is loaded only when a second word is present.
// Values out of range lead to a warning, and decoding goes on. The plans returned are the ones the
// image was decoded with, so callers should use the pair together.
ShownConfiguration loadShownConfiguration(const Args& args, std::int64_t id) {
  if (args.positional().size() <= 1) {
    return {loadDescription(id),
            std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset())};
  }
  const ImageArg arg = loadImageArg(id, args.positional()[1], "IMAGE");
  warnIfOutOfRange(arg.outOfRange, arg.path);
  ixa::logInfo("decoding an image of " + std::to_string(arg.image.size()) + " bytes", "dsptool");
  arg.description->fromBufferToDevice(arg.image, arg.version, arg.plans);
  return {arg.description, arg.plans};
}

std::optional<std::size_t> usagePositionalLimit(const std::string& usage,
                                                const std::vector<std::string>& valueOptions) {
  std::vector<std::string> words;
  std::string word;
  // The added space closes the last word.
  for (const char c : usage + " ") {
    if (c == ' ' || c == '[' || c == ']') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.rfind("-", 0) == 0) {
      // Skips the option's value too, before its "|" can be mistaken for a choice between forms.
      if (std::find(valueOptions.begin(), valueOptions.end(), w) != valueOptions.end()) ++i;
      continue;
    }
    // Alternatives or a repeated part leave no single count, so no limit is drawn from the text.
    if (w.find('|') != std::string::npos || w.find("...") != std::string::npos) return std::nullopt;
    ++count;
  }
  return count;
}

void checkPositionalCount(const Command& command, const Args& args) {
  // An explicit maxPositional wins; a command whose usage contains "..." or "|" needs it to have a
  // limit at all.
  const std::optional<std::size_t> limit =
      command.maxPositional ? command.maxPositional
                            : usagePositionalLimit(command.usage, command.valueOptions);
  if (limit && args.positional().size() > *limit) {
    // Positions count from 0, so the limit is also the index of the first surplus word.
    throw ToolError("unexpected argument \"" + args.positional()[*limit] +
                    "\" (usage: " + command.usage + ")");
  }
}

std::vector<std::uint8_t> readInputFile(const std::string& path, const std::string& what) {
  ixa::FileReadResult read = ixa::readCheckedFile(path);
  if (!read) throw ToolError(what + ": " + read.error);
  return std::move(*read.bytes);
}

void writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const ixa::FileWriteResult written = ixa::writeWholeFile(path, bytes);
  if (!written) throw ToolError(written.error);
}

// Lets a command refuse a bad target before it does the work whose result would go there.
void checkOutputPath(const std::string& path) {
  if (const std::string why = ixa::unwritableTargetReason(path); !why.empty()) throw ToolError(why);
}

// Only the name is lowered, so suffix must be given in lower case: "Plan.JSON" matches ".json".
// The length test keeps the backward comparison inside the name.
bool endsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char wanted, char c) {
    // The cast is needed because tolower is undefined for negative char values.
    return std::tolower(static_cast<unsigned char>(c)) == wanted;
  });
}

void selectLocaleOption(const Args& args) {
  const std::string name = args.option("--locale", "en");
  const auto locale = ixa::appLocaleByTag(name);
  if (!locale) throw ToolError("unknown locale " + name + " (en, fr, it)");
  ixa::LocaleSettings::setLocale(*locale);
}

// Changes a setting of the whole process, so call it before reading ixa::FlavorDefaults().
void selectFlavourOption(const Args& args) {
  const std::string key = args.option("--flavour", "ixausb");
  const ixa::CustomDefaults* flavour = ixa::flavorByKey(key);
  if (flavour == nullptr) throw ToolError("unknown flavour " + key + " (ixausb or dummy)");
  ixa::selectFlavor(*flavour);
}

}  // namespace dsptool
