// The team's journal against a real PostgreSQL server that the tests start themselves: a cluster
// made with initdb in a temporary folder, on 127.0.0.1 and a free port, with a password that only
// the tests' own pgpass file holds; stopped at the end. Skipped, saying why, where Debian's
// postgresql package (or Qt's PostgreSQL driver) is missing.
#include "platform/journal/journal_sync.h"

#include <arpa/inet.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/journal/sqlite_journal.h"

namespace ixa {
namespace {

namespace fs = std::filesystem;

// The PostgreSQL programs of the installed server, or nothing.
std::optional<fs::path> postgresBin() {
  const fs::path root = "/usr/lib/postgresql";
  std::error_code ec;
  std::optional<fs::path> found;
  for (const auto& version : fs::directory_iterator(root, ec)) {
    if (fs::exists(version.path() / "bin" / "initdb")) found = version.path() / "bin";
  }
  return found;
}

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// Runs `argv` (as `user` when given) and waits: its exit status, or -1.
int run(const std::vector<std::string>& args, const passwd* user) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const uid_t uid = user != nullptr ? user->pw_uid : 0;
  const gid_t gid = user != nullptr ? user->pw_gid : 0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (user != nullptr && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
      _exit(126);
    }
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A PostgreSQL cluster of the test's own.
class PostgresServer {
 public:
  // Empty when the server runs; otherwise why it could not be made.
  std::string start(const fs::path& dir) {
    const auto bin = postgresBin();
    if (!bin) return "PostgreSQL is not installed (Debian's postgresql package)";
    if (!QSqlDatabase::isDriverAvailable("QPSQL")) {
      return "Qt's PostgreSQL driver is not installed (libqt6sql6-psql)";
    }
    bin_ = *bin;
    dir_ = dir;
    // initdb and the server refuse to run as root: they run as the package's own user.
    if (::geteuid() == 0) {
      user_ = ::getpwnam("postgres");
      if (user_ == nullptr) return "no user postgres to run the server as";
    }
    fs::create_directories(dir_);
    const std::string password = "journal-test-secret";
    std::ofstream(dir_ / "password") << password << '\n';
    if (user_ != nullptr) {
      for (const fs::path& p : {dir_, dir_ / "password"}) {
        if (::chown(p.c_str(), user_->pw_uid, user_->pw_gid) != 0) return "cannot hand over " + p.string();
      }
    }
    if (run({(bin_ / "initdb").string(), "-D", (dir_ / "data").string(), "-U", "ixa",
             "--auth=scram-sha-256", "--pwfile=" + (dir_ / "password").string(), "-E", "UTF8",
             "--no-sync"},
            user_) != 0) {
      return "initdb failed";
    }
    port_ = freePort();
    if (!up()) return "the server did not start";
    // Only the user's own pgpass holds the password: the program never sees it.
    const fs::path pgpass = dir_ / "pgpass";
    std::ofstream(pgpass) << "127.0.0.1:" << port_ << ":*:ixa:" << password << '\n';
    fs::permissions(pgpass, fs::perms::owner_read | fs::perms::owner_write);
    ::setenv("PGPASSFILE", pgpass.c_str(), 1);
    QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "journal_test_admin");
    admin.setHostName("127.0.0.1");
    admin.setPort(port_);
    admin.setDatabaseName("postgres");
    admin.setUserName("ixa");
    if (!admin.open()) return "cannot connect: " + admin.lastError().text().toStdString();
    QSqlQuery(admin).exec("CREATE DATABASE journal");
    admin.close();
    return {};
  }

  bool up() {
    return run({(bin_ / "pg_ctl").string(), "start", "-w", "-s", "-D", (dir_ / "data").string(),
                "-l", (dir_ / "server.log").string(), "-o",
                "-p " + std::to_string(port_) + " -k " + dir_.string() +
                    " -c listen_addresses=127.0.0.1 -c fsync=off"},
               user_) == 0;
  }
  void down() {
    run({(bin_ / "pg_ctl").string(), "stop", "-w", "-s", "-m", "immediate", "-D",
         (dir_ / "data").string()},
        user_);
  }
  ~PostgresServer() {
    if (port_ != 0) down();
    QSqlDatabase::removeDatabase("journal_test_admin");
  }

  int port() const { return port_; }
  JournalServer server() const {
    return std::get<JournalServer>(
        parseJournalServer("postgresql://ixa@127.0.0.1:" + std::to_string(port_) + "/journal"));
  }

  // The ids the server holds, counting each row (a duplicate would show as a repeated id).
  std::vector<std::string> ids(const char* table) const {
    std::vector<std::string> ids;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "journal_test_count");
      db.setHostName("127.0.0.1");
      db.setPort(port_);
      db.setDatabaseName("journal");
      db.setUserName("ixa");
      if (db.open()) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT id FROM %1").arg(table));
        while (query.next()) ids.push_back(query.value(0).toString().toStdString());
        db.close();
      }
    }
    QSqlDatabase::removeDatabase("journal_test_count");
    return ids;
  }

 private:
  fs::path bin_;
  fs::path dir_;
  const passwd* user_ = nullptr;
  int port_ = 0;
};

JournalEntry entry(const std::string& author, int n) {
  JournalEntry e;
  e.id = newJournalEntryId();
  e.time = 1700000000000 + n;
  e.kind = JournalKind::Write;
  e.modelId = 4410;
  e.deviceName = "DSP 44 USB DAB";
  e.layout = "versione5";
  e.serial = n;
  e.image = {0x79, static_cast<std::uint8_t>(n), 0x79};
  e.author = author;
  return e;
}

std::set<std::string> idsOf(const SqliteJournal& journal) {
  std::set<std::string> ids;
  for (const JournalEntry& e : journal.list()) ids.insert(e.id);
  return ids;
}

class JournalSyncTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("ixa_journal_sync_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "local");
    const std::string why = postgres.start(dir / "server");
    if (!why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir / "local", ignored);
  }
  ~JournalSyncTest() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  std::string local(const char* name) const { return (dir / "local" / name).string(); }

  fs::path dir;
  PostgresServer postgres;
};

TEST(JournalServerAddress, TakesUrlsAndServicesButNeverAPassword) {
  const struct {
    const char* address;
    std::string text;  // the server's text, or the refusal
  } cases[] = {
      {"postgresql://installer@db.example.com:5433/journal",
       "postgresql://installer@db.example.com:5433/journal"},
      {"postgres://db.example.com/journal", "postgresql://db.example.com:5432/journal"},
      {"service=team", "service=team"},
      {"postgresql://installer:secret@db.example.com/journal",
       "the address holds a password: put it in ~/.pgpass instead"},
      {"postgresql://db.example.com", "the journal server needs a host and a database"},
      {"mysql://db/journal",
       "the journal server is given as postgresql://[user@]host[:port]/database or service=NAME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const auto parsed = parseJournalServer(c.address);
    const std::string text = std::holds_alternative<JournalServer>(parsed)
                                 ? std::get<JournalServer>(parsed).text()
                                 : std::get<std::string>(parsed);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.find("secret"), std::string::npos);
  }
}

TEST_F(JournalSyncTest, TwoJournalsSyncBothWaysAndRepeatedSyncsDuplicateNothing) {
  SqliteJournal anne(local("anne.sqlite"));
  SqliteJournal marco(local("marco.sqlite"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(anne.record(entry("anne", i)));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(marco.record(entry("marco", 10 + i)));
  const std::string amended = anne.list().back().id;
  ASSERT_TRUE(anne.amend({newJournalEntryId(), amended, 5, {"Via Roma 4", "Anne", "Aurora"}, "anne"}));

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const JournalSyncResult a = syncJournal(anne, postgres.server());
    const JournalSyncResult m = syncJournal(marco, postgres.server());
    ASSERT_TRUE(a.ok()) << a.error;
    ASSERT_TRUE(m.ok()) << m.error;
    if (round == 0) {
      EXPECT_EQ(a.sent, 4u);     // three entries, one amendment
      EXPECT_EQ(a.fetched, 0u);
      EXPECT_EQ(m.sent, 2u);
      EXPECT_EQ(m.fetched, 4u);  // anne's three and her amendment
    } else if (round == 2) {
      EXPECT_EQ(a.sent + a.fetched + m.sent + m.fetched, 0u);
    }
  }
  const std::set<std::string> all = idsOf(anne);
  EXPECT_EQ(all.size(), 5u);
  EXPECT_EQ(idsOf(marco), all);
  const std::vector<std::string> onServer = postgres.ids("journal_entries");
  EXPECT_EQ(onServer.size(), 5u);
  EXPECT_EQ(std::set<std::string>(onServer.begin(), onServer.end()), all);
  EXPECT_EQ(postgres.ids("journal_amendments").size(), 1u);
  EXPECT_EQ(marco.find(amended)->fields.site, "Via Roma 4");
  EXPECT_EQ(marco.find(amended)->author, "anne");  // whose entry it is
}

TEST_F(JournalSyncTest, EntriesRecordedOfflineArriveOnceTheServerIsBack) {
  SqliteJournal roof(local("roof.sqlite"));
  ASSERT_TRUE(roof.record(entry("anne", 1)));
  ASSERT_TRUE(syncJournal(roof, postgres.server()).ok());

  postgres.down();
  ASSERT_TRUE(roof.record(entry("anne", 2)));
  ASSERT_TRUE(roof.record(entry("anne", 3)));
  const JournalSyncResult offline =
      syncJournal(roof, postgres.server(), {.connectTimeout = std::chrono::seconds(2)});
  EXPECT_FALSE(offline.ok());
  EXPECT_EQ(idsOf(roof).size(), 3u);

  ASSERT_TRUE(postgres.up());
  const JournalSyncResult back = syncJournal(roof, postgres.server());
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.sent, 2u);
  EXPECT_EQ(syncJournal(roof, postgres.server()).sent, 0u);
  EXPECT_EQ(postgres.ids("journal_entries").size(), 3u);
}

// The server stops after the second batch: what it committed stays there, the rest arrives at
// the next sync, nothing twice, and the local journal loses nothing.
TEST_F(JournalSyncTest, ServerGoneMidSyncLosesNothing) {
  SqliteJournal journal(local("journal.sqlite"));
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(journal.record(entry("anne", i)));
  int batches = 0;
  JournalSyncOptions options;
  options.batch = 10;
  options.afterBatch = [&] {
    if (++batches == 2) postgres.down();
  };

  const JournalSyncResult cut = syncJournal(journal, postgres.server(), options);

  EXPECT_FALSE(cut.ok());
  EXPECT_EQ(cut.sent, 20u);
  EXPECT_EQ(idsOf(journal).size(), 50u);
  ASSERT_TRUE(postgres.up());
  EXPECT_EQ(postgres.ids("journal_entries").size(), 20u);
  const JournalSyncResult rest = syncJournal(journal, postgres.server());
  ASSERT_TRUE(rest.ok()) << rest.error;
  EXPECT_EQ(rest.sent, 30u);
  const std::vector<std::string> onServer = postgres.ids("journal_entries");
  EXPECT_EQ(onServer.size(), 50u);
  EXPECT_EQ(std::set<std::string>(onServer.begin(), onServer.end()), idsOf(journal));
}

}  // namespace
}  // namespace ixa
