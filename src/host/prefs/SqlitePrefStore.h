#pragma once
// The preference store kept in a SQLite file ("prefs.sqlite" in the data folder).
//
// Durability: WAL journal with synchronous=NORMAL. Each write is its own transaction and is in the
// WAL before the call returns, so a process that is killed loses nothing it was told is stored;
// only a power cut may drop the last moments, a trade a game makes for cheap writes.
// A damaged file (not a database, corrupt, or some other program's database) is never written to:
// it is renamed "<name>.damaged-YYYYMMDD-HHMMSS" (with its -wal/-shm files beside it), an error line
// names both paths, a fresh store starts and takeDamagedNotice() reports it once.
// Reads come from a copy in memory, loaded at open and changed only after a write was committed,
// so it always holds what the file holds: the HUD reads counters every frame, and a read through
// SQLite would cost microseconds and heap allocations each time. This assumes the store is the
// file's only writer while it is open: the program holds the data folder's lock (DataDirLock, in
// DataDir.h) for as long as it runs, so a second copy of the game never opens it.
// Read-only media, a full disk or a folder without rights: a healthy store is then opened for
// reading only, so the progress stays in view, and each write is refused with the reason.
// The file is plain SQLite: `sqlite3 prefs.sqlite 'SELECT * FROM prefs'` shows every value.
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "host/prefs/MemoryPrefStore.h"
#include "host/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace host {

// No usable store could be opened at a path; the message names the file and the reason.
class PrefStoreOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlitePrefStore final : public PrefStore {
 public:
  // Opens or creates the store; throws PrefStoreOpenError when that is impossible.
  explicit SqlitePrefStore(std::filesystem::path file);
  // Opens an existing store for reading only, `readOnlyBecause` saying what keeps it from being
  // written (the data folder's lock could not be taken); throws PrefStoreOpenError when it cannot.
  SqlitePrefStore(std::filesystem::path file, const std::string& readOnlyBecause);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int getInt(std::string_view key, int defaultValue = 0) const override;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  const std::filesystem::path& file() const { return file_; }
  // The file could only be opened for reading (a read-only file or medium, a full disk): the
  // saved values are readable and every write throws, logging why.
  bool readOnly() const { return readOnly_; }

 private:
  enum class OpenMode { Writable, ReadOnly, Immutable };
  struct Check {
    std::string problem;    // empty: no damage
    bool complete = false;  // a store of this game with its table, nothing to create
  };
  void openWritable();
  bool openReadOnly(std::string whyNotWritable);
  void openConnection(OpenMode mode);
  void closeConnection();
  Check findDamage();
  void moveAside(const std::string& problem);
  void configure(bool complete);
  void prepareStatements();
  void loadValues();
  sqlite3_stmt* prepare(const char* sql);
  void runWrite(sqlite3_stmt* statement, std::string_view key);
  [[noreturn]] void openFailed(const std::string& reason);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  std::string readOnlyReason_;  // what a refused write reports
  int lastCode_ = 0;            // SQLite's code and message for the last failed step of an open
  std::string lastReason_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  MemoryPrefStore values_;
};

// The store of a data folder: "prefs.sqlite" in it (the folder is created when missing). When no
// file can be used there, logs an error saying progress will not be kept and gives an in-memory
// store, so the game still runs.
// With `readOnlyBecause` set, the store is only read, never written.
std::unique_ptr<PrefStore> openPrefStore(const std::filesystem::path& dataDir, const std::string& readOnlyBecause = {});

}  // namespace host
