// The SQLite store's own promises: values survive a reopen, each write is visible to another
// connection at once, damaged files are set aside untouched, and refused writes throw.
#include <gtest/gtest.h>

#include "support/Scratch.h"
#include <sqlite3.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <regex>

#include "TestSupport.h"
#include "host/core/Log.h"
#include "host/prefs/MemoryPrefStore.h"
#include "host/prefs/SqlitePrefStore.h"

using namespace host;
using prefs_test::readFile;
using prefs_test::runInChild;
using prefs_test::TempDir;
using prefs_test::writeFile;

namespace {

// Gives each test a scratch folder and one store path inside it. file() just builds the path and
// creates nothing, so a test can put its own bytes there before a store first opens it.
class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  test::CapturedLog capturedLog_;
  std::filesystem::path file() const { return dir.path / "prefs.sqlite"; }
  TempDir dir;
};

// Reads a value with a connection of its own, as another process would see the file.
std::string readWithOwnConnection(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  // Joining with || turns the value into text, so an int 120 comes back as "int:120" and one
  // comparison checks both the kind and the value.
  sqlite3_prepare_v2(db, "SELECT kind || ':' || value FROM prefs WHERE key = ?", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into a
  // string first. A key with no row gives "".
  std::string out = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

TEST_F(SqlitePrefStoreTest, ValuesSurviveReopeningAndEachWriteIsCommittedAtOnce) {
  {
    SqlitePrefStore store(file());
    store.setInt("Coins", 120);
    // Read while the store is still open: a store that held writes back until it closed would give
    // "" here.
    EXPECT_EQ(readWithOwnConnection(file(), "Coins"), "int:120");
    store.setFloat("dartHolerUpgradeItemPower", 2.5f);
    store.setString("name", "Ridge");
    store.setInt("gone", 1);
    store.deleteKey("gone");
    EXPECT_EQ(readWithOwnConnection(file(), "gone"), "");
  }
  SqlitePrefStore again(file());
  EXPECT_EQ(again.getInt("Coins"), 120);
  EXPECT_EQ(again.getFloat("dartHolerUpgradeItemPower"), 2.5f);
  EXPECT_EQ(again.getString("name"), "Ridge");
  EXPECT_FALSE(again.hasKey("gone"));
  EXPECT_FALSE(again.takeDamagedNotice());
  EXPECT_TRUE(again.damagedFileMovedTo().empty());
}

// Values edited by hand with the sqlite3 tool: out of the game's range, or not matching their kind.
TEST_F(SqlitePrefStoreTest, HandEditedValuesAreClampedOrIgnoredWithAWarning) {
  { SqlitePrefStore store(file()); }
  sqlite3* db = nullptr;
  sqlite3_open(file().c_str(), &db);
  // The values are positional: key, kind, value. 99999999999 is above INT_MAX (2147483647),
  // "weird" holds text under the int kind, and "odd" has a kind the store does not know.
  sqlite3_exec(db,
               "INSERT INTO prefs VALUES ('big', 'int', 99999999999), ('weird', 'int', 'lots'),"
               " ('odd', 'colour', 'red'), ('fine', 'float', 0.5)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);

  SqlitePrefStore store(file());
  EXPECT_EQ(store.getInt("big"), INT_MAX);
  EXPECT_FALSE(store.hasKey("weird"));
  EXPECT_FALSE(store.hasKey("odd"));
  EXPECT_EQ(store.getFloat("fine"), 0.5f);
  // The two are "weird" and "odd". "big" is not counted, because its type fits its kind and just
  // its size is clamped.
  EXPECT_EQ(Log::countContaining("2 value(s) whose type does not match"), 1);
  EXPECT_FALSE(store.takeDamagedNotice()) << "a few odd values do not make the file damaged";
}

TEST_F(SqlitePrefStoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  // SQLite itself takes a zero-length file for an empty database, so the damage check must let it
  // through as well.
  writeFile(file(), "");
  SqlitePrefStore store(file());
  EXPECT_FALSE(store.takeDamagedNotice());
  store.setInt("a", 1);
  EXPECT_EQ(store.getInt("a"), 1);
}

// Builds a file that is not a valid store, in one of several ways.
using Damage = std::function<void(const std::filesystem::path&)>;

// The result is a well-formed SQLite database with the wrong table, so it can be told from a store
// by its schema but not by its bytes.
void writeForeignDatabase(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void corruptPagesOfAStore(const std::filesystem::path& file) {
  {
    SqlitePrefStore store(file);
    // 400 values of 200 bytes are 80000 bytes of text, enough to spread over many pages. The scope
    // then closes the store, so that the main file holds the data before it is read back.
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(200, 'x'));
  }
  std::string bytes = readFile(file);
  // Starts at byte 4196, past the first 4096 bytes, so the file header stays intact and the damage
  // has to be found deeper in. Changing one byte in seven reaches all the later pages.
  for (size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
  writeFile(file, bytes);
}

TEST_F(SqlitePrefStoreTest, ADamagedFileIsMovedAsideUnchangedFlaggedOnceAndAFreshStoreStarts) {
  // In the bad header case the explicit length of 16 keeps the NUL that ends SQLite's magic text,
  // so the file begins like a real database and goes wrong right after it.
  const std::pair<const char*, Damage> cases[] = {
      {"text file", [](const auto& f) { writeFile(f, "coins=100\nlives=6\n"); }},
      {"bad header", [](const auto& f) { writeFile(f, std::string("SQLite format 3\0", 16) + std::string(5000, '\x7f')); }},
      {"another program's database", writeForeignDatabase},
      {"corrupted pages", corruptPagesOfAStore},
  };
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    TempDir scratch;
    const auto path = scratch.path / "prefs.sqlite";
    damage(path);
    // Taken before the store opens, because opening moves the file away from this path.
    const std::string original = readFile(path);
    // The check below expects exactly one captured line, so lines from building the damaged file
    // or from the previous case have to go first.
    Log::clearCaptured();

    SqlitePrefStore store(path);

    const auto moved = store.damagedFileMovedTo();
    // regex_match covers the whole name, so a first damaged file must get the plain form of eight
    // digits, a dash and six digits, with nothing after them.
    EXPECT_TRUE(std::regex_match(moved.filename().string(), std::regex(R"(prefs\.sqlite\.damaged-\d{8}-\d{6})")))
        << moved;
    EXPECT_EQ(readFile(moved), original) << "the damaged file must be kept byte for byte";
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_EQ(Log::captured()[0].level, LogLevel::Error);
    EXPECT_NE(Log::captured()[0].text.find(path.string()), std::string::npos);
    EXPECT_NE(Log::captured()[0].text.find(moved.string()), std::string::npos);
    EXPECT_TRUE(store.takeDamagedNotice());
    EXPECT_FALSE(store.takeDamagedNotice()) << "the notice is given once";

    // The corrupted pages case did write key1, so finding it here would mean that old content
    // leaked into the fresh store.
    EXPECT_FALSE(store.hasKey("key1"));
    store.setInt("Coins", 5);
    EXPECT_EQ(SqlitePrefStore(path).getInt("Coins"), 5);
  }
}

TEST_F(SqlitePrefStoreTest, TwoDamagedFilesInOneSecondGetDistinctNames) {
  writeFile(file(), "first");
  // The temporary store is destroyed at the end of this statement, so the fresh file it made is
  // closed before the next line removes it.
  std::filesystem::path first = SqlitePrefStore(file()).damagedFileMovedTo();
  std::filesystem::remove(file());
  writeFile(file(), "second");
  std::filesystem::path second = SqlitePrefStore(file()).damagedFileMovedTo();
  EXPECT_NE(first, second);
  // Reading both files back shows that the second move did not replace the first file, which a
  // rename onto the same name would do.
  EXPECT_EQ(readFile(first), "first");
  EXPECT_EQ(readFile(second), "second");
}

// A read-only file, in a folder the game may write (it makes the WAL's shared-memory file) or may
// not. CI runs the tests as root, which ignores permission bits, so the child gives up root first.
TEST_F(SqlitePrefStoreTest, WritesToAReadOnlyFileThrowTheStoreErrorAndReadsStillWork) {
  for (auto folderMode : {0777, 0755}) {
    // The trace prints the mode in decimal: 0777 shows as 511 and 0755 as 493.
    SCOPED_TRACE(folderMode);
    TempDir scratch;
    const auto path = scratch.path / "prefs.sqlite";
    {
      SqlitePrefStore store(path);
      store.setInt("Coins", 40);
    }
    std::filesystem::permissions(scratch.path, std::filesystem::perms(folderMode));
    std::filesystem::permissions(path, std::filesystem::perms(0444));
    std::string failure = runInChild([&]() -> std::string {
      // The group has to go first: once the user id is no longer root, the process may not change
      // its group any more.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return "could not drop root";
      SqlitePrefStore store(path);
      if (!store.readOnly()) return "store did not notice it is read-only";
      if (store.getInt("Coins") != 40) return "read failed";
      try {
        store.setInt("Coins", 41);
        return "write did not throw";
      } catch (const PrefStoreError& e) {
        if (std::string(e.what()) != "Could not store preference value") return std::string("message: ") + e.what();
      }
      // Read again after the refused write, so a store that changed its in-memory copy before
      // failing would show 41.
      if (store.getInt("Coins") != 40) return "value changed";
      return "";
    });
    EXPECT_EQ(failure, "");
  }
}

// Read-only media (a card switched to write-protect, a folder mounted read-only): the progress
// stays in view and every write is refused with the reason. The run before may have closed the
// store, or been killed with its last values still in the WAL beside it.
TEST_F(SqlitePrefStoreTest, AStoreOnReadOnlyMediaShowsItsProgressAndRefusesWrites) {
  for (bool killedWriter : {false, true}) {
    SCOPED_TRACE(killedWriter ? "writer killed" : "writer closed");
    TempDir scratch;
    const auto path = scratch.path / "prefs.sqlite";
    // The whole case runs inside the child, because the tmpfs exists only in that child's mount
    // namespace; the parent gets nothing back but the failure text.
    std::string failure = prefs_test::runOnOwnTmpfs(scratch.path, "1m", [&]() -> std::string {
      {
        SqlitePrefStore store(path);
        store.setInt("Coins", 40);
      }
      if (killedWriter) {
        pid_t pid = fork();
        if (pid == 0) {
          SqlitePrefStore store(path);
          store.setInt("Coins", 41);
          _exit(0);  // never closed: the value lives in the WAL only
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Guards the setup: a clean close normally removes the WAL, and without one this pass
        // would repeat the closed-writer case.
        if (!std::filesystem::exists(path.string() + "-wal")) return "the killed writer left no WAL";
      }
      if (!prefs_test::remountReadOnly(scratch.path)) return std::string("remount: ") + std::strerror(errno);
      Log::clearCaptured();
      // openPrefStore can fall back to a memory store, which would start empty and hide the saved
      // progress; the cast below tells the two apart.
      auto opened = openPrefStore(scratch.path);
      auto* store = dynamic_cast<SqlitePrefStore*>(opened.get());
      if (!store) return "a fresh in-memory store hid the progress";
      if (!store->readOnly()) return "not marked read-only";
      // 41 exists only in the WAL, so reading 40 after a killed writer means the store opened the
      // main file and ignored the WAL.
      const int expected = killedWriter ? 41 : 40;
      if (store->getInt("Coins") != expected) return "Coins reads " + std::to_string(store->getInt("Coins"));
      try {
        store->setInt("Coins", 50);
        return "the write did not throw";
      } catch (const PrefStoreError&) {
      }
      if (Log::countContaining("Could not store preference \"Coins\" in " + path.string() + ": the file ") != 1)
        return "the refused write was not reported with its reason";
      if (store->takeDamagedNotice()) return "flagged as damaged";
      return "";
    });
    // The child can only pass text back, so the "skip: " prefix is turned into a real skip here.
    // GTEST_SKIP returns from the test, so a skip in the first pass also ends the loop.
    if (failure.rfind("skip: ", 0) == 0) GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
  }
}

// A disk with no free block left, on a small file system of its own.
TEST_F(SqlitePrefStoreTest, AStoreOnAFullDiskShowsItsProgressAndRefusesWrites) {
  TempDir scratch;
  const auto path = scratch.path / "prefs.sqlite";
  // 256k is 64 blocks of 4096 bytes: room for a small store, and quickly used up by the filler.
  std::string failure = prefs_test::runOnOwnTmpfs(scratch.path, "256k", [&]() -> std::string {
    {
      SqlitePrefStore store(path);
      store.setInt("Coins", 40);
      store.setString("name", "Ridge");
    }
    {
      std::ofstream filler(scratch.path / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      // The flush on each round pushes the block out of the stream's buffer, so a full disk shows
      // up as a failed stream and ends the loop.
      while (filler.write(block.data(), block.size()) && filler.flush()) {
      }
    }
    Log::clearCaptured();
    auto opened = openPrefStore(scratch.path);
    auto* store = dynamic_cast<SqlitePrefStore*>(opened.get());
    if (!store) return "a fresh in-memory store hid the progress";
    if (store->getInt("Coins") != 40 || store->getString("name") != "Ridge") return "progress not shown";
    try {
      // 64 KiB needs sixteen blocks of 4096 bytes, where a short value might still fit into space
      // the store already has.
      store->setString("name", std::string(64 * 1024, 'z'));
      return "the write did not throw";
    } catch (const PrefStoreError&) {
    }
    if (Log::countContaining("Could not store preference \"name\" in " + path.string() + ": ") != 1)
      return "the refused write was not reported";
    return store->getString("name") == "Ridge" ? "" : "old value lost";
  });
  if (failure.rfind("skip: ", 0) == 0) GTEST_SKIP() << failure;
  EXPECT_EQ(failure, "");
}

// A full disk, made real with a file size limit: the write fails inside SQLite.
TEST_F(SqlitePrefStoreTest, AWriteTheDiskCannotTakeThrowsAndKeepsTheOldValue) {
  // Run in a child because the file size limit and the ignored signal apply to a whole process and
  // would affect the tests that follow.
  std::string failure = runInChild([&]() -> std::string {
    SqlitePrefStore store(file());
    store.setString("save", "small");
    // By default SIGXFSZ kills the process that writes past the limit; ignored, the write fails
    // with an error that SQLite can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{256 * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      // 2 MiB is eight times the 256 KiB limit, so the value cannot be written in full.
      store.setString("save", std::string(2 * 1024 * 1024, 'z'));
      return "write past the limit did not throw";
    } catch (const PrefStoreError& e) {
      if (std::string(e.what()) != "Could not store preference value") return std::string("message: ") + e.what();
    }
    if (store.getString("save") != "small") return "old value lost";
    store.setInt("after", 1);  // the store goes on working for writes that fit
    return store.getInt("after") == 1 ? "" : "store unusable after a failed write";
  });
  EXPECT_EQ(failure, "");
  // Opened again in the parent, after the child is gone, to show that the old value is on disk and
  // was not merely remembered by the child's store.
  EXPECT_EQ(SqlitePrefStore(file()).getString("save"), "small");
}

TEST_F(SqlitePrefStoreTest, AFolderThatCannotHoldAStoreFallsBackToMemoryWithAnError) {
  // A regular file stands where a parent folder is needed, so the folder cannot be created, even
  // by root, whom permission bits would not stop.
  writeFile(dir.path / "not-a-folder", "x");
  auto store = openPrefStore(dir.path / "not-a-folder" / "data");
  ASSERT_NE(dynamic_cast<MemoryPrefStore*>(store.get()), nullptr);
  EXPECT_EQ(Log::countContaining("not-a-folder/data/prefs.sqlite"), 1);
  EXPECT_EQ(Log::countContaining("progress will not be kept"), 1);
  store->setInt("a", 1);
  EXPECT_EQ(store->getInt("a"), 1);

  // Counterpart to the fallback: missing parent folders alone are no reason for a memory store,
  // since they can be created.
  auto real = openPrefStore(dir.path / "new" / "folder");
  EXPECT_NE(dynamic_cast<SqlitePrefStore*>(real.get()), nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir.path / "new" / "folder" / "prefs.sqlite"));
}

}  // namespace
