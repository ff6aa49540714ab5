// dsptool journal: the installation journal the program and dsptool record in (journal_option.h).
//   journal list [--site T] [--customer T] [--device ID] [--serial N] [--search T] [--json]
//                        the entries, newest first, filtered as the journal page filters them
//   journal show ENTRY   one entry: what, when, which device, by whom, and its configuration as the
//                        device screen shows it (never a password)
//   journal export ENTRY -o FILE.ixa
//                        the entry's configuration as SAVE writes it, for LOAD or `usb write`
//   journal set ENTRY [--site T] [--installer T] [--customer T]
//                        gives the entry these fields from now on (the entry itself is kept)
//   journal sync --journal-server URL
//                        copies the entries to the team's server and fetches the others'
// ENTRY is an entry's id or the start of one (the first 8 characters that list shows). Every
// action takes --journal FILE (else IXA_JOURNAL, else the user's journal).
#include <ctime>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <variant>

#include "command_registry.h"
#include "editor/device_dsp_manager_state.h"
#include "editor/frame_text.h"
#include "journal/journal_entry_file.h"
#include "journal/journal_recorder.h"
#include "journal_option.h"
#include "platform/journal/journal_authoring.h"
#include "platform/journal/journal_sync.h"
#include "platform/journal/sqlite_journal.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"
#include "utils/json_helper.h"

namespace {

using dsptool::ToolError;

// The constructor's outcome is read from isOpen(), so a journal that cannot be opened stops the
// command here and callers get an open one. The journal's own messages go to standard error, which
// keeps them out of the JSON that list can print.
std::unique_ptr<ixa::SqliteJournal> openJournal(const dsptool::Args& args) {
  auto journal = std::make_unique<ixa::SqliteJournal>(
      dsptool::journalPath(args),
      [](const std::string& text) { std::cerr << "dsptool: " << text << '\n'; });
  if (!journal->isOpen()) throw ToolError("the journal " + journal->path() + " cannot be opened");
  return journal;
}

// Takes milliseconds since the epoch and drops the fraction of a second: 1700000000123 becomes
// 1700000000, printed as 2023-11-14T22:13:20Z. The Z holds because gmtime_r breaks the time down
// in UTC.
std::string isoTime(std::int64_t timeMs) {
  const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The form that list --json prints for one entry. It leaves out the image and its layout name, and
// gives the time in UTC.
ixa::Json entryJson(const ixa::JournalEntry& e) {
  return {{"id", e.id},
          {"time", isoTime(e.time)},
          {"kind", std::string(ixa::journalKindName(e.kind))},
          {"model", e.modelId},
          {"device", e.deviceName},
          {"serial", e.serial},
          {"hw", e.hw},
          {"fw", e.fw},
          {"site", e.fields.site},
          {"installer", e.fields.installer},
          {"customer", e.fields.customer},
          {"author", e.author},
          {"program_version", e.programVersion},
          {"detail", e.detail}};
}

// The description of the entry's model: in the flavour given (--flavour), else in any flavour
// (an entry of an NFC device was recorded in the NFC flavour).
std::shared_ptr<ixa::OrvDeviceDsp> descriptionOf(const dsptool::Args& args,
                                                 const ixa::JournalEntry& entry) {
  // Applied first, so that the first attempt below already runs in the flavour the user named.
  dsptool::selectFlavourOption(args);
  try {
    return dsptool::loadDescription(entry.modelId);
  } catch (const ToolError&) {
    // A flavour named by the user is binding: its failure is reported and no other flavour is
    // tried.
    if (args.option("--flavour")) throw;
    // selectFlavor changes the program's current flavour, not a local setting, so the one whose
    // description loads stays selected after the return and the caller goes on working in it.
    for (const char* flavour : {"dummy", "ixausb"}) {
      ixa::selectFlavor(*ixa::flavorByKey(flavour));
      try {
        return dsptool::loadDescription(entry.modelId);
      } catch (const ToolError&) {
      }
    }
    // The inner handlers have finished by now, so this rethrows the error of the first attempt,
    // not that of the last flavour tried.
    throw;
  }
}

// An empty result stands for no match as well as for an ambiguous start of an id, hence the
// wording of the message. The entry is returned by value, so it does not depend on the lookup's
// result.
ixa::JournalEntry findEntry(const ixa::SqliteJournal& journal, const std::string& id) {
  const auto entry = journal.find(id);
  if (!entry) throw ToolError("no entry " + id + " (or more than one starts so) in the journal");
  return *entry;
}

int runList(const dsptool::Args& args) {
  const auto journal = openJournal(args);
  ixa::JournalFilter filter;
  // An option that is not given puts an empty string in the filter.
  filter.site = args.option("--site", "");
  filter.customer = args.option("--customer", "");
  filter.device = args.option("--device", "");
  filter.serial = args.option("--serial", "");
  filter.search = args.option("--search", "");
  const std::vector<ixa::JournalEntry> entries = ixa::filterJournal(journal->list(), filter);
  // JSON output is one array, so no matching entries still print a valid document, [], where the
  // text form prints nothing.
  if (args.flag("--json")) {
    ixa::Json list = ixa::Json::array();
    for (const ixa::JournalEntry& entry : entries) list.push_back(entryJson(entry));
    std::cout << list.dump(2) << '\n';
    return 0;
  }
  for (const ixa::JournalEntry& e : entries) {
    // setw pads only the next item, the kind, to 16 characters; a longer one would not be cut.
    std::cout << ixa::journalTimeText(e.time) << "  " << std::left << std::setw(16)
              << ixa::journalKindName(e.kind) << " " << e.deviceName << " (" << e.modelId
              << ")  serial " << e.serial;
    if (!e.fields.site.empty()) std::cout << "  site: " << e.fields.site;
    if (!e.fields.customer.empty()) std::cout << "  customer: " << e.fields.customer;
    if (!e.fields.installer.empty()) std::cout << "  installer: " << e.fields.installer;
    // These 8 characters can be given back as ENTRY, as long as no other entry starts with them.
    std::cout << "  by " << e.author << "  " << e.id.substr(0, 8) << '\n';
  }
  return 0;
}

// The recorded fields are printed before any decoding is tried, so they appear even when the
// configuration cannot be read.
int runShow(const dsptool::Args& args) {
  const auto journal = openJournal(args);
  const ixa::JournalEntry e = findEntry(*journal, args.at(1, "ENTRY"));
  std::cout << "entry      " << e.id << '\n'
            << "time       " << ixa::journalTimeText(e.time) << " (" << isoTime(e.time) << ")\n"
            << "kind       " << ixa::journalKindName(e.kind) << '\n'
            << "device     " << e.deviceName << " (" << e.modelId << ")\n"
            << "serial     " << e.serial << '\n'
            << "hw/fw      " << e.hw << " / " << e.fw << '\n'
            << "site       " << e.fields.site << '\n'
            << "installer  " << e.fields.installer << '\n'
            << "customer   " << e.fields.customer << '\n'
            << "author     " << e.author << '\n'
            << "program    " << e.programVersion << '\n';
  if (!e.detail.empty()) std::cout << "detail     " << e.detail << '\n';
  std::cout << "image      " << e.image.size() << " bytes"
            << (e.layout.empty() ? "" : " (" + e.layout + ")") << '\n';
  // An entry without an image is a normal case: there is nothing to decode and the command
  // succeeds.
  if (e.image.empty()) return 0;
  // The configuration in the device screen's words, which hold no password.
  try {
    // Comes before the plans and versions are loaded, because it may switch the current flavour.
    const auto description = descriptionOf(args, e);
    // Shared, because both the decoded model and the screen state built from it are given the same
    // plans.
    auto plans = std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset());
    const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
    auto model = std::make_shared<ixa::OrvDeviceDsp>(
        ixa::journalEntryModel(e, *description, versions, plans));
    std::cout << '\n' << ixa::frameAsText(ixa::DeviceDspManagerState(model, plans));
  } catch (const std::exception& error) {
    // A configuration that fails to decode is reported in its place on standard output, and the
    // command still returns 0.
    std::cout << "(the configuration cannot be shown: " << error.what() << ")\n";
  }
  return 0;
}

// Builds the whole file in memory and writes it last, so a missing -o, an unknown entry, an empty
// image or a failed decoding leaves the output path untouched.
int runExport(const dsptool::Args& args) {
  const std::optional<std::string> file = args.option("-o");
  if (!file) throw ToolError("missing -o FILE");
  const auto journal = openJournal(args);
  const ixa::JournalEntry entry = findEntry(*journal, args.at(1, "ENTRY"));
  if (entry.image.empty()) throw ToolError("entry " + entry.id + " holds no configuration");
  const auto description = descriptionOf(args, entry);
  const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
  std::vector<std::uint8_t> bytes;
  // Errors of other types raised while the plans load or the file is built become a ToolError that
  // says what was being read.
  try {
    bytes = ixa::journalEntryFile(
        entry, *description, versions,
        std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset()));
  } catch (const std::exception& e) {
    throw ToolError(std::string("the entry's configuration cannot be read: ") + e.what());
  }
  dsptool::writeOutputFile(*file, bytes);
  std::cout << bytes.size() << " bytes of " << entry.deviceName << " written to " << *file << '\n';
  return 0;
}

// The journal is held by a shared_ptr here, converted from openJournal's unique_ptr, because the
// recorder is given it too.
int runSet(const dsptool::Args& args) {
  std::shared_ptr<ixa::SqliteJournal> journal = openJournal(args);
  const ixa::JournalEntry entry = findEntry(*journal, args.at(1, "ENTRY"));
  // Starts from the entry's present fields, so an option left out keeps its value: with only
  // --site, the installer and customer are passed on unchanged. The tests below ask whether an
  // option was given, not whether its text is empty.
  ixa::JournalFields fields = entry.fields;
  if (const auto site = args.option("--site")) fields.site = *site;
  if (const auto installer = args.option("--installer")) fields.installer = *installer;
  if (const auto customer = args.option("--customer")) fields.customer = *customer;
  const ixa::JournalRecorder recorder(journal, ixa::desktopJournalAuthoring());
  // Uses the full id of the entry found, not the possibly shortened one typed by the user.
  if (!recorder.amend(entry.id, fields)) throw ToolError("the journal could not be written");
  std::cout << "entry " << entry.id << " updated\n";
  return 0;
}

// The address is checked before the journal is opened, so a bad one fails without touching it.
int runSync(const dsptool::Args& args) {
  const std::optional<std::string> address = args.option("--journal-server");
  if (!address) throw ToolError("missing --journal-server URL");
  const auto server = ixa::parseJournalServer(*address);
  // The parser returns either a server or a text saying why the address was refused; once the text
  // is ruled out, std::get below cannot throw.
  if (const auto* why = std::get_if<std::string>(&server)) throw ToolError(*why);
  const auto journal = openJournal(args);
  const ixa::JournalSyncResult result =
      ixa::syncJournal(*journal, std::get<ixa::JournalServer>(server));
  // The counts are printed before the error is raised, so a sync that stops partway still tells
  // how many entries were sent and fetched.
  std::cout << result.sent << " sent, " << result.fetched << " fetched\n";
  if (!result.ok()) throw ToolError("the journal server: " + result.error);
  return 0;
}

// The action is positional 0, which is why show, export and set read ENTRY at index 1.
int runJournal(const dsptool::Args& args) {
  const std::string& action = args.at(0, "ACTION (list, show, export, set or sync)");
  if (action == "list") return runList(args);
  if (action == "show") return runShow(args);
  if (action == "export") return runExport(args);
  if (action == "set") return runSet(args);
  if (action == "sync") return runSync(args);
  throw ToolError("unknown journal action " + action + " (list, show, export, set or sync)");
}

}  // namespace

// The five actions share one registration, so valueOptions is the union of what they read. Two
// positionals are the most an action uses: its name and ENTRY.
DSPTOOL_COMMAND("journal",
                {.usage = "list [--site T] [--customer T] [--device ID] [--serial N] [--search T] "
                          "[--json] | show ENTRY | export ENTRY -o FILE | set ENTRY [--site T] "
                          "[--installer T] [--customer T] | sync --journal-server URL "
                          "[--journal FILE] [--flavour F]",
                 .valueOptions = {"--site", "--customer", "--device", "--serial", "--search",
                                  "--installer", "-o", "--journal", "--journal-server",
                                  "--flavour"},
                 .run = runJournal,
                 .flagOptions = {"--json"},
                 .maxPositional = 2});
