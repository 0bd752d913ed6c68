#include "host/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "host/core/Log.h"
#include "host/prefs/MemoryPrefStore.h"

namespace host {
namespace {

// Marks a file as this game's preference store ("RGL1"), so that another program's database that
// happens to sit under our name is recognised as not ours rather than written into.
constexpr int kApplicationId = 0x52474C31;

// Value kinds as stored in the `kind` column: readable when the file is inspected by hand.
constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";

// The value column has no declared type on purpose: without type affinity SQLite keeps each value
// exactly as bound (a string "12" stays text, 3.0 stays a real).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL,"
    " value NOT NULL"
    ") WITHOUT ROWID";

// Resets a statement when the call that used it returns, whatever the path out.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may hold a null pointer, which SQLite would bind as NULL rather than "".
  sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A URI that opens the file read-only as never changing; '?', '#' and '%' in the path are escaped.
std::string immutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '?' || c == '#' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

bool isDamageCode(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// Another connection holds the file: not a reason to read it behind that writer's back.
bool isBusyCode(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::filesystem::path file) : file_(std::move(file)) {
  try {
    openWritable();
  } catch (const PrefStoreOpenError&) {
    closeConnection();
    values_.deleteAll();
    // Read-only media, a full disk, a folder without rights: the progress is still there to be
    // shown, only nothing can be added to it this session.
    if (isBusyCode(lastCode_ & 0xff) || !openReadOnly(lastReason_)) throw;
  }
}

SqlitePrefStore::SqlitePrefStore(std::filesystem::path file, const std::string& readOnlyBecause)
    : file_(std::move(file)) {
  if (!openReadOnly(readOnlyBecause)) {
    closeConnection();
    throw PrefStoreOpenError("Could not open progress file " + file_.string() + " for reading: " + readOnlyBecause);
  }
}

SqlitePrefStore::~SqlitePrefStore() { closeConnection(); }

void SqlitePrefStore::openFailed(const std::string& reason) {
  lastReason_ = reason;
  throw PrefStoreOpenError("Could not open progress file " + file_.string() + ": " + reason);
}

void SqlitePrefStore::openWritable() {
  lastCode_ = 0;
  openConnection(OpenMode::Writable);
  Check check = findDamage();
  if (!check.problem.empty()) {
    closeConnection();
    moveAside(check.problem);
    openConnection(OpenMode::Writable);
    check = Check{};
  }
  configure(check.complete);
  prepareStatements();
  loadValues();
}

// Only a complete, healthy store is shown read-only; anything less (missing, empty, damaged) is
// left exactly as it is, and the caller goes on without it.
bool SqlitePrefStore::openReadOnly(std::string whyNotWritable) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_, ec)) return false;
  // A plain read-only open reads the WAL too, but needs its shared-memory file; where that cannot
  // be made (read-only folder, full disk) the file is read as unchanging, which skips the WAL.
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Immutable}) {
    try {
      openConnection(mode);
      Check check = findDamage();
      if (!check.problem.empty() || !check.complete) {
        closeConnection();
        return false;
      }
      prepareStatements();
      loadValues();
    } catch (const PrefStoreOpenError&) {
      closeConnection();
      values_.deleteAll();
      continue;
    }
    readOnly_ = true;
    stopKeepingChanges();
    readOnlyReason_ = "the file could only be opened for reading: " + whyNotWritable;
    std::string journal = file_.string() + "-wal";
    const bool journalSkipped =
        mode == OpenMode::Immutable && std::filesystem::file_size(journal, ec) > 0 && !ec;
    Log::warning("Progress file " + file_.string() + " could only be opened for reading (" + whyNotWritable +
                 "): saved progress is shown, changes cannot be saved" +
                 (journalSkipped ? "; the latest changes, kept in " + journal + ", cannot be read" : ""));
    return true;
  }
  return false;
}

void SqlitePrefStore::openConnection(OpenMode mode) {
  int rc = mode == OpenMode::Immutable
               ? sqlite3_open_v2(immutableUri(file_).c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
           : mode == OpenMode::ReadOnly
               ? sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
               : sqlite3_open_v2(file_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    lastCode_ = db_ ? sqlite3_extended_errcode(db_) : rc;
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    closeConnection();
    openFailed(reason);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Rides out a moment of someone inspecting the file with the sqlite3 tool.
  sqlite3_busy_timeout(db_, 1000);
}

void SqlitePrefStore::closeConnection() {
  for (sqlite3_stmt** s : {&upsert_, &remove_, &removeAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Tells what is wrong with the open file ("" when it is a valid store or an empty database we may
// claim) and whether it is a complete store already. Only reads: a damaged file must stay as it was
// found. Errors that are not about the file's contents (locked, unreadable, no room for the journal's
// shared memory) are not damage: they end the open, so a good file is never moved aside because of
// a passing problem.
//
// Every answer comes from one read transaction, so from one snapshot of the file: another process
// creating the store commits its table and its application id together, and a reader sees either
// neither (a new file) or both (a valid store), never the table without the id.
SqlitePrefStore::Check SqlitePrefStore::findDamage() {
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  struct EndRead {
    sqlite3* db;
    ~EndRead() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
  } endRead{db_};

  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  std::string message = sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    if (isDamageCode(rc & 0xff)) return {message, false};
    lastCode_ = rc;
    openFailed(message);
  }
  if (verdict != "ok") return {"integrity check failed: " + verdict, false};

  int applicationId = 0;
  int tables = 0;
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &query, nullptr) == SQLITE_OK &&
      sqlite3_step(query) == SQLITE_ROW)
    applicationId = sqlite3_column_int(query, 0);
  sqlite3_finalize(query);
  query = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", -1, &query, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(query) == SQLITE_ROW)
    tables = sqlite3_column_int(query, 0);
  sqlite3_finalize(query);

  if (applicationId == 0 && tables == 0) return {};  // new, or created by a run killed before its first write
  if (applicationId != kApplicationId) return {"it is not a preference store of this game", false};
  query = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &query, nullptr);
  sqlite3_finalize(query);
  if (rc != SQLITE_OK) return {"its preference table is missing or malformed", false};
  return {"", true};
}

void SqlitePrefStore::moveAside(const std::string& problem) {
  namespace fs = std::filesystem;
  fs::path target = file_;
  target += ".damaged-" + timeStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) {
    target = file_;
    target += ".damaged-" + timeStamp() + "-" + std::to_string(n);
  }
  fs::rename(file_, target, ec);
  if (ec) openFailed("it is damaged (" + problem + ") and could not be moved aside: " + ec.message());
  // The journal files belong to the damaged file. A leftover WAL would even be replayed into the
  // fresh store, so one that cannot be moved is removed, and if that fails too we stop.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file_;
    companion += suffix;
    if (!fs::exists(companion, ec)) continue;
    fs::path companionTarget = target;
    companionTarget += suffix;
    fs::rename(companion, companionTarget, ec);
    if (ec) fs::remove(companion, ec);
    if (ec) openFailed("could not remove the damaged file's " + companion.string() + ": " + ec.message());
  }
  raiseDamagedNotice(target);
  Log::error("Progress file " + file_.string() + " is damaged (" + problem + "); moved it to " + target.string() +
             " and started a fresh one");
}

void SqlitePrefStore::configure(bool complete) {
  readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
  if (readOnly_) {
    stopKeepingChanges();
    readOnlyReason_ = "the file is read-only";
    Log::warning("Progress file " + file_.string() + " is read-only: changes cannot be saved");
    return;
  }
  // WAL needs shared memory; on a file system without it the rollback journal with full syncs is
  // just as safe, only slower.
  bool wal = false;
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
      sqlite3_step(mode) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(mode, 0);
    wal = text && std::string_view(reinterpret_cast<const char*>(text)) == "wal";
  }
  sqlite3_finalize(mode);
  if (!wal) Log::warning("Progress file " + file_.string() + ": WAL journal unavailable, using full syncs");
  sqlite3_exec(db_, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  // A complete store is opened without writing anything, so a full disk still shows its progress.
  if (complete) return;

  std::string script = std::string("BEGIN IMMEDIATE;") + kSchema + ";PRAGMA application_id=" +
                       std::to_string(kApplicationId) + ";COMMIT";
  char* error = nullptr;
  if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    lastCode_ = sqlite3_extended_errcode(db_);
    closeConnection();
    openFailed("could not create the preference table: " + reason);
  }
}

sqlite3_stmt* SqlitePrefStore::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    std::string reason = sqlite3_errmsg(db_);
    lastCode_ = sqlite3_extended_errcode(db_);
    closeConnection();
    openFailed(reason);
  }
  return statement;
}

void SqlitePrefStore::prepareStatements() {
  upsert_ = prepare(
      "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  remove_ = prepare("DELETE FROM prefs WHERE key = ?1");
  removeAll_ = prepare("DELETE FROM prefs");
}

// Rows whose kind and value disagree (only a hand edit makes them) are skipped: they read as absent.
void SqlitePrefStore::loadValues() {
  sqlite3_stmt* all = prepare("SELECT key, kind, value FROM prefs");
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const std::string_view key(reinterpret_cast<const char*>(sqlite3_column_blob(all, 0)),
                               static_cast<size_t>(sqlite3_column_bytes(all, 0)));
    const unsigned char* kindText = sqlite3_column_text(all, 1);
    const std::string_view kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
    const int type = sqlite3_column_type(all, 2);
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      // A value edited by hand may exceed the game's int range: keep the nearest one.
      sqlite3_int64 v = sqlite3_column_int64(all, 2);
      values_.setInt(key, static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v));
    } else if (kind == kKindFloat && type == SQLITE_FLOAT) {
      values_.setFloat(key, static_cast<float>(sqlite3_column_double(all, 2)));
    } else if (kind == kKindString && type == SQLITE_TEXT) {
      values_.setString(key, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(all, 2)),
                                              static_cast<size_t>(sqlite3_column_bytes(all, 2))));
    } else {
      ++skipped;
    }
  }
  std::string reason = sqlite3_errmsg(db_);
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) {
    lastCode_ = rc;
    closeConnection();
    openFailed("could not read the stored values: " + reason);
  }
  if (skipped > 0)
    Log::warning("Progress file " + file_.string() + ": " + std::to_string(skipped) +
                 " value(s) whose type does not match their kind were ignored");
}

int SqlitePrefStore::getInt(std::string_view key, int defaultValue) const { return values_.getInt(key, defaultValue); }

float SqlitePrefStore::getFloat(std::string_view key, float defaultValue) const {
  return values_.getFloat(key, defaultValue);
}

std::string SqlitePrefStore::getString(std::string_view key, std::string_view defaultValue) const {
  return values_.getString(key, defaultValue);
}

bool SqlitePrefStore::hasKey(std::string_view key) const { return values_.hasKey(key); }

void SqlitePrefStore::runWrite(sqlite3_stmt* statement, std::string_view key) {
  ResetOnExit reset{statement};
  if (readOnly_ || sqlite3_step(statement) != SQLITE_DONE) {
    stopKeepingChanges();
    Log::error("Could not store preference \"" + std::string(key) + "\" in " + file_.string() + ": " +
               (readOnly_ ? readOnlyReason_ : sqlite3_errmsg(db_)));
    throw PrefStoreError();
  }
}

void SqlitePrefStore::setInt(std::string_view key, int value) {
  bindText(upsert_, 1, key);
  sqlite3_bind_text(upsert_, 2, kKindInt, -1, SQLITE_STATIC);
  sqlite3_bind_int64(upsert_, 3, value);
  runWrite(upsert_, key);
  values_.setInt(key, value);
}

void SqlitePrefStore::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::error("Preference \"" + std::string(key) + "\": refused to store NaN");
    throw PrefStoreError();
  }
  bindText(upsert_, 1, key);
  sqlite3_bind_text(upsert_, 2, kKindFloat, -1, SQLITE_STATIC);
  sqlite3_bind_double(upsert_, 3, value);
  runWrite(upsert_, key);
  values_.setFloat(key, value);
}

void SqlitePrefStore::setString(std::string_view key, std::string_view value) {
  bindText(upsert_, 1, key);
  sqlite3_bind_text(upsert_, 2, kKindString, -1, SQLITE_STATIC);
  bindText(upsert_, 3, value);
  runWrite(upsert_, key);
  values_.setString(key, value);
}

void SqlitePrefStore::deleteKey(std::string_view key) {
  bindText(remove_, 1, key);
  runWrite(remove_, key);
  values_.deleteKey(key);
}

void SqlitePrefStore::deleteAll() {
  runWrite(removeAll_, "(all keys)");
  values_.deleteAll();
}

std::unique_ptr<PrefStore> openPrefStore(const std::filesystem::path& dataDir, const std::string& readOnlyBecause) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  try {
    if (!readOnlyBecause.empty()) return std::make_unique<SqlitePrefStore>(dataDir / "prefs.sqlite", readOnlyBecause);
    return std::make_unique<SqlitePrefStore>(dataDir / "prefs.sqlite");
  } catch (const PrefStoreOpenError& e) {
    Log::error(std::string(e.what()) + "; progress will not be kept this session");
    auto memory = std::make_unique<MemoryPrefStore>();
    memory->stopKeepingChanges();
    return memory;
  }
}

}  // namespace host
