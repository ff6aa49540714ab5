// journal_writer: records journal entries in a child process, for the tests of what a journal
// file survives (a kill, a file size limit, a folder it may not write).
//   journal_writer loop PATH         records entries until killed; "committed ID" after each
//   journal_writer fill PATH COUNT   records COUNT entries of 20 KB; "problem: TEXT" for each
//                                    problem heard, then "recorded N of COUNT"
#include <cstdio>
#include <cstdlib>
#include <string>

#include "journal/journal_entry.h"
#include "platform/journal/sqlite_journal.h"
#include "utils/debug_console.h"

namespace {

ixa::JournalEntry entry(int n, std::size_t imageSize) {
  ixa::JournalEntry e;
  e.id = ixa::newJournalEntryId();
  e.time = 1700000000000 + n;
  e.kind = ixa::JournalKind::Write;
  e.modelId = 4410;
  e.deviceName = "DSP 44 USB DAB";
  e.serial = n;
  e.image.assign(imageSize, static_cast<std::uint8_t>(n));
  e.author = "writer";
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  // Standard output carries only what the test reads.
  ixa::setLogSink([](ixa::LogLevel, const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
  });
  ixa::SqliteJournal journal(argv[2], [](const std::string& text) {
    std::printf("problem: %s\n", text.c_str());
    std::fflush(stdout);
  });
  if (mode == "loop") {
    for (int n = 0;; ++n) {
      const ixa::JournalEntry e = entry(n, 577);
      if (journal.record(e)) {
        std::printf("committed %s\n", e.id.c_str());
        std::fflush(stdout);
      }
    }
  }
  if (mode == "fill" && argc == 4) {
    const int count = std::atoi(argv[3]);
    int recorded = 0;
    for (int n = 0; n < count; ++n) recorded += journal.record(entry(n, 20000)) ? 1 : 0;
    std::printf("recorded %d of %d\n", recorded, count);
    return 0;
  }
  return 2;
}
