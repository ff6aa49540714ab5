// The journal file on a real disk: what it keeps across openings, a journal of the first schema,
// a damaged file, a locked one, and what a killed, limited or refused writer leaves behind.
#include "platform/journal/sqlite_journal.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace ixa {
namespace {

namespace fs = std::filesystem;

// Drives SqliteJournal against real files, and checks both what it returns and what it tells its
// problem listener. Some tests open, close and reopen the journal in this process; others start
// journal_writer as a child, so that a kill, a size limit or a lost permission hits a separate
// process. The fixture gives a test its own folder, and its listener appends to `problems`, so a
// test can count how often a failure was announced. The builder here fills an entry with fixed
// content, which lets a test rebuild the same entry and compare it whole with the one read back.
JournalEntry entry(const std::string& id, std::int64_t time, JournalKind kind) {
  JournalEntry e;
  e.id = id;
  e.time = time;
  e.kind = kind;
  e.modelId = 4410;
  e.deviceName = "DSP 44 USB DAB";
  e.layout = "versione5";
  e.serial = 1207;
  e.hw = 2;
  e.fw = 31;
  e.image = {0x79, 0x3A, 2, 31, 5, 0, 0xB7, 0x04, 0x79};
  e.programVersion = "1.0.0";
  e.fields = {"Via Roma 4", "Marco", "Aurora"};
  e.author = "marco";
  return e;
}

// What a child process printed, and how it ended.
struct Child {
  // Standard output alone: the child's standard error is not redirected into the pipe.
  std::string out;
  // The raw status from waitpid, to be taken apart with WIFEXITED and WEXITSTATUS. An early return
  // from runWriter leaves it 0, which reads as a normal exit with code 0, so a caller has to check
  // `out` as well.
  int status = 0;
};

// Runs journal_writer with `args`; `limitBytes` caps the size of the files it writes;
// `asUser` runs it as that user (the tests run as root, whom no folder permission stops).
Child runWriter(const std::vector<std::string>& args, std::optional<rlim_t> limitBytes = {},
                const char* asUser = nullptr) {
  // Everything the child needs is made before the fork: it only sets limits and execs.
  const passwd* user = asUser != nullptr ? ::getpwnam(asUser) : nullptr;
  if (asUser != nullptr && user == nullptr) return {};
  const uid_t uid = user != nullptr ? user->pw_uid : 0;
  const gid_t gid = user != nullptr ? user->pw_gid : 0;
  // execv takes non-const pointers but does not write through them. They point into `args`, which
  // outlives the call, and the list must end with a null pointer.
  std::vector<char*> argv{const_cast<char*>(IXA_JOURNAL_WRITER_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    // The limit survives execv and so binds the writer. A write beyond it raises SIGXFSZ, whose
    // default action ends the process; a process that ignores the signal gets a failed write
    // instead.
    if (limitBytes) {
      const rlimit limit{*limitBytes, *limitBytes};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The order matters: setgroups and setgid need root's rights, which setuid gives away, so the
    // user is changed last. Without setgroups the child would keep root's supplementary groups.
    if (asUser != nullptr && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
      // 3 is neither the writer's own 0 or 2 nor the 127 of a failed execv. _exit skips the exit
      // handlers and stream buffers copied from the test process.
      _exit(3);
    }
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  ::close(pipeFds[1]);
  Child child;
  char buffer[4096];
  // Reads to the end of the stream, which comes because the parent has closed its own copy of the
  // write end. Reading comes before waitpid: a child blocked on a full pipe would not exit, and
  // both would wait for ever.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) child.out.append(buffer, n);
  ::close(pipeFds[0]);
  ::waitpid(pid, &child.status, 0);
  return child;
}

class SqliteJournalTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() /
          ("ixa_journal_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by a run that was cut short is cleared
    // first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "journal.sqlite").string();
  }
  void TearDown() override {
    // With an error code these calls report failure without throwing, so a failed cleanup does not
    // fail the test.
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, ignored);
    fs::remove_all(dir, ignored);
  }

  fs::path dir;
  std::string path;
  std::vector<std::string> problems;
  // The callback holds `this`, so a journal must be gone before the fixture is. The tests keep
  // their journals as locals, which ensures it.
  Journal::ProblemListener listener() {
    return [this](const std::string& text) { problems.push_back(text); };
  }
};

TEST_F(SqliteJournalTest, KeepsEntriesAndLatestFieldsAcrossOpeningsAppendOnly) {
  {
    SqliteJournal journal(path, listener());
    ASSERT_TRUE(journal.isOpen());
    EXPECT_TRUE(journal.record(entry("11111111-aaaa", 1000, JournalKind::Read)));
    EXPECT_TRUE(journal.record(entry("22222222-bbbb", 3000, JournalKind::Write)));
    EXPECT_TRUE(journal.record(entry("33333333-cccc", 2000, JournalKind::Report)));
    // The same id again is kept once, as first recorded.
    JournalEntry again = entry("11111111-aaaa", 9000, JournalKind::WriteFailed);
    // True although nothing new is stored. The later time and other kind make a replaced entry
    // visible below: it would come first in the list, as WriteFailed.
    EXPECT_TRUE(journal.record(again));
    EXPECT_TRUE(journal.amend({"am-1", "22222222-bbbb", 5000, {"Rue du Lac", "Anne", "Boulangerie"}, "anne"}));
    // Amended after the one of time 5000 but dated 4000: the latest time has to win, not the last
    // call.
    EXPECT_TRUE(journal.amend({"am-0", "22222222-bbbb", 4000, {"older", "", ""}, "anne"}));
  }
  SqliteJournal reopened(path, listener());
  const std::vector<JournalEntry> listed = reopened.list();
  std::vector<std::string> ids;
  for (const JournalEntry& e : listed) ids.push_back(e.id);
  // Newest first by entry time (3000, 2000, 1000), not in the order of recording. The amendment of
  // time 5000 does not move its entry.
  EXPECT_EQ(ids, (std::vector<std::string>{"22222222-bbbb", "33333333-cccc", "11111111-aaaa"}));
  // The list leaves images out, though nine bytes were recorded; find brings them, as the
  // whole-entry comparison below shows.
  EXPECT_TRUE(listed[0].image.empty());
  EXPECT_EQ(listed[0].fields, (JournalFields{"Rue du Lac", "Anne", "Boulangerie"}));
  EXPECT_EQ(listed[2].kind, JournalKind::Read);

  // The start of an id is enough to find its entry.
  const std::optional<JournalEntry> found = reopened.find("3333");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, entry("33333333-cccc", 2000, JournalKind::Report));
  EXPECT_EQ(reopened.find("nope"), std::nullopt);
  EXPECT_TRUE(problems.empty());
}

// A journal of the first schema (the entries alone) is brought up to date when opened: its
// entries stay, and the new schema's amendments work on them.
TEST_F(SqliteJournalTest, MigratesAJournalOfTheFirstSchema) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "first_schema");
    db.setDatabaseName(QString::fromStdString(path));
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    // This table has no layout column and there is no table for amendments; the checks after the
    // opening rely on both being missing here.
    ASSERT_TRUE(query.exec(
        "CREATE TABLE entries (id TEXT PRIMARY KEY NOT NULL, time INTEGER NOT NULL, kind TEXT NOT "
        "NULL, model_id INTEGER NOT NULL, device_name TEXT NOT NULL, serial INTEGER NOT NULL, hw "
        "INTEGER NOT NULL, fw INTEGER NOT NULL, image BLOB NOT NULL, program_version TEXT NOT "
        "NULL, site TEXT NOT NULL, installer TEXT NOT NULL, customer TEXT NOT NULL, author TEXT "
        "NOT NULL, detail TEXT NOT NULL)"));
    ASSERT_TRUE(query.exec(
        "INSERT INTO entries VALUES ('first-entry', 1000, 'WRITE FAILED', 4410, 'DSP 44 USB DAB', "
        "77, 1, 2, x'79AA79', '0.9.0', 'Roof', 'Marco', 'Aurora', 'marco', 'no final "
        "acknowledgement of the write')"));
    // SQLite leaves user_version at 0 in a new file, so the version has to be set by hand.
    ASSERT_TRUE(query.exec("PRAGMA user_version = 1"));
    db.close();
  }
  // Qt wants the QSqlDatabase and QSqlQuery objects gone before their connection is removed, hence
  // the inner scope.
  QSqlDatabase::removeDatabase("first_schema");

  SqliteJournal journal(path, listener());
  ASSERT_TRUE(journal.isOpen());
  const std::optional<JournalEntry> old = journal.find("first-entry");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->kind, JournalKind::WriteFailed);
  EXPECT_EQ(old->image, (std::vector<std::uint8_t>{0x79, 0xAA, 0x79}));
  EXPECT_EQ(old->detail, "no final acknowledgement of the write");
  // The old row has no value for the new column, so it reads as empty text.
  EXPECT_EQ(old->layout, "");
  EXPECT_TRUE(journal.amend({"am", "first-entry", 2000, {"Roof B", "Marco", "Aurora"}, "marco"}));
  EXPECT_TRUE(journal.record(entry("new-entry", 3000, JournalKind::Read)));
  EXPECT_EQ(journal.list().size(), 2u);
  EXPECT_EQ(journal.find("first-entry")->fields.site, "Roof B");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check_version");
    db.setDatabaseName(QString::fromStdString(path));
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec("PRAGMA user_version") && query.next());
    // Compared with the constant, not a literal, so the test still holds when the schema version
    // goes up.
    EXPECT_EQ(query.value(0).toInt(), SqliteJournal::kSchemaVersion);
    db.close();
  }
  QSqlDatabase::removeDatabase("check_version");
  EXPECT_TRUE(problems.empty());
}

TEST_F(SqliteJournalTest, DamagedFileIsMovedAsideWithTheDateAndANewJournalStarts) {
  {
    SqliteJournal journal(path, listener());
    // The journal is closed at the end of this scope, so the copy taken below is of a complete
    // file with real content.
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(journal.record(entry("e" + std::to_string(i), i, JournalKind::Read)));
    }
  }
  std::string sound;
  {
    std::ifstream in(path, std::ios::binary);
    sound.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string overwritten = sound;  // the header's magic and page size gone
  // SQLite's file header is 100 bytes long. The pages after it stay intact, so this case looks
  // like a journal from the second part on, unlike the plain text.
  for (std::size_t i = 0; i < 100; ++i) overwritten[i] = 'x';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not a database", "this is a text file, not a journal\n"},
      {"header overwritten", overwritten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also clears the file the previous case moved aside and the journal it started.
    for (const auto& file : fs::directory_iterator(dir)) fs::remove(file.path());
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the journal opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    problems.clear();

    SqliteJournal journal(path, listener());

    ASSERT_TRUE(journal.isOpen());
    ASSERT_TRUE(journal.movedAside());
    EXPECT_TRUE(std::regex_match(*journal.movedAside(),
                                 std::regex(".*/journal\\.sqlite\\.damaged-\\d{8}-\\d{6}")))
        << *journal.movedAside();
    std::ifstream aside(*journal.movedAside(), std::ios::binary);
    // Moving aside must not alter the damaged file: its bytes are still there for someone to
    // recover.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.bytes);
    // Comparing the whole vector also proves that the damage was announced once and nothing else
    // was.
    EXPECT_EQ(problems, std::vector<std::string>{"The journal was damaged: it was moved to " +
                                                 *journal.movedAside() +
                                                 " and a new one was started"});
    EXPECT_TRUE(journal.list().empty());
    EXPECT_TRUE(journal.record(entry("fresh", 1, JournalKind::Read)));
  }
}

// Another program holds the file: the record fails, is said once, and works again afterwards.
TEST_F(SqliteJournalTest, LockedFileFailsTheRecordSaysSoOnceAndRecovers) {
  SqliteJournal journal(path, listener());
  ASSERT_TRUE(journal.record(entry("before", 1, JournalKind::Read)));
  {
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "locker");
    other.setDatabaseName(QString::fromStdString(path));
    ASSERT_TRUE(other.open());
    QSqlQuery lock(other);
    // Taken on a second connection, it holds the file until the ROLLBACK, so both records in
    // between run into the lock.
    ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));

    EXPECT_FALSE(journal.record(entry("locked-1", 2, JournalKind::Write)));
    EXPECT_FALSE(journal.record(entry("locked-2", 3, JournalKind::Write)));
    ASSERT_EQ(problems.size(), 1u);
    // A search backwards from position 0 can match only there, so this tests how the text begins;
    // the cause after it is left open.
    EXPECT_EQ(problems[0].rfind("The journal could not be written: ", 0), 0u) << problems[0];

    ASSERT_TRUE(lock.exec("ROLLBACK"));
    other.close();
  }
  QSqlDatabase::removeDatabase("locker");
  EXPECT_TRUE(journal.record(entry("after", 4, JournalKind::Write)));
  // "before" and "after": the two refused entries are not kept back and written later.
  EXPECT_EQ(journal.list().size(), 2u);
  EXPECT_EQ(problems.size(), 1u);
}

// A writer killed at any moment leaves a file that opens and holds every entry it had committed.
TEST_F(SqliteJournalTest, WriterKilledMidLoopLeavesEveryCommittedEntry) {
  // Not done through runWriter, which reads until the child ends: this writer loops until it is
  // killed.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::execl(IXA_JOURNAL_WRITER_PATH, IXA_JOURNAL_WRITER_PATH, "loop", path.c_str(), nullptr);
    _exit(127);
  }
  ::close(pipeFds[1]);
  std::set<std::string> committed;
  // A read can end inside a line. The unfinished part waits here until its newline arrives, so
  // half an id is not taken for a whole one.
  std::string pending;
  char buffer[4096];
  // One read can bring many lines, so the set may pass 300 before the loop ends.
  while (committed.size() < 300) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0) << "the writer stopped";
    pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      // "committed " is 10 characters long; what follows is the id.
      if (line.rfind("committed ", 0) == 0) committed.insert(line.substr(10));
    }
  }
  ::kill(pid, SIGKILL);  // in the middle of its next transaction, most likely
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(pipeFds[0]);
  // Shows that the kill ended the writer and that it had not exited by itself before.
  ASSERT_TRUE(WIFSIGNALED(status));

  SqliteJournal journal(path, listener());
  ASSERT_TRUE(journal.isOpen());
  EXPECT_FALSE(journal.movedAside());
  std::set<std::string> held;
  for (const JournalEntry& e : journal.list()) held.insert(e.id);
  // Checked in this direction only: the file may also hold entries whose "committed" line was not
  // yet read, or not yet printed, at the kill.
  for (const std::string& id : committed) EXPECT_EQ(held.count(id), 1u) << id;
  EXPECT_TRUE(problems.empty());
}

// A file size limit (a full disk) or a folder the writer may not write: the writer goes on to
// its end, having said so once.
TEST_F(SqliteJournalTest, FullDiskOrReadOnlyFolderIsSaidOnceAndTheWriterGoesOn) {
  {
    // 40 images of 20000 bytes make 800000 bytes against a limit of 204800. At most 10 images fit,
    // so the writer must meet the limit well before its end.
    const Child child = runWriter({"fill", path, "40"}, rlim_t{200 * 1024});
    ASSERT_TRUE(WIFEXITED(child.status)) << "the size limit ended the writer";
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    const std::regex recorded("recorded ([0-9]+) of 40\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(child.out, match, recorded)) << child.out;
    EXPECT_LT(std::stoi(match[1]), 40);
    EXPECT_EQ(child.out.find("problem: The journal could not be written: "), 0u) << child.out;
    // Searching from position 1 passes over the message at 0, so a find here would be a second
    // one.
    EXPECT_EQ(child.out.find("problem:", 1), std::string::npos) << child.out;  // once
  }
  {
    const fs::path locked = dir / "read-only";
    fs::create_directories(locked);
    // An unprivileged writer has to pass through this folder to reach the one below, which takes
    // execute permission for group and others.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // Root writes anywhere: the writer then runs as an unprivileged user.
    const bool root = ::geteuid() == 0;
    if (root && ::getpwnam("nobody") == nullptr) GTEST_SKIP() << "no user nobody to drop to";
    const Child child =
        runWriter({"fill", (locked / "journal.sqlite").string(), "5"}, {}, root ? "nobody" : nullptr);
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << child.out;
    // The count is printed after the last attempt, so it shows that the writer went through all
    // five despite the refusals.
    EXPECT_NE(child.out.find("recorded 0 of 5\n"), std::string::npos) << child.out;
    EXPECT_EQ(child.out.find("problem: The journal could not be written: "), 0u) << child.out;
    EXPECT_EQ(child.out.find("problem:", 1), std::string::npos) << child.out;
  }
}

}  // namespace
}  // namespace ixa
