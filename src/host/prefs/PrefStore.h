#pragma once
// The persisted key/value store behind the game's lasting progress (coins, lives, unlocked
// levels...). Game code reaches the installed store through Prefs::store().
//
// One key space: a key holds exactly one value, an int, a float or a string, and writing any of
// them replaces whatever the key held before. Reading a key as another type than it holds gives
// the default, exactly as for an absent key: no conversion, so a float read of an int key never
// invents a value the game did not store. Every write is committed before it returns; a write that
// cannot be stored throws PrefStoreError and leaves the old value in place. Reads never throw.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace host {

class PrefStoreError : public std::runtime_error {
 public:
  PrefStoreError() : std::runtime_error("Could not store preference value") {}
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float getFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) const = 0;

  virtual void setInt(std::string_view key, int value) = 0;
  // NaN is refused (throws): it cannot be stored faithfully and always means a bug upstream.
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
  // Every write is already committed; kept so callers that "save" after writes read naturally.
  virtual void save() {}

  // True once after the store found its file damaged, set it aside and started afresh, so the
  // interface can tell the player; every later call gives false.
  bool takeDamagedNotice() { return std::exchange(damagedNotice_, false); }
  // Where the damaged file was kept; empty when none was set aside.
  const std::filesystem::path& damagedFileMovedTo() const { return damagedMovedTo_; }

  // False while changes are not being kept: the file could only be read (read-only media, a data
  // folder that could not be locked), a write failed (a full disk), or no file could be used at
  // all. The interface shows a notice for as long as this holds.
  bool keepsChanges() const { return keepsChanges_; }
  void stopKeepingChanges() { keepsChanges_ = false; }

 protected:
  void raiseDamagedNotice(std::filesystem::path movedTo) {
    damagedNotice_ = true;
    damagedMovedTo_ = std::move(movedTo);
  }

 private:
  bool damagedNotice_ = false;
  bool keepsChanges_ = true;
  std::filesystem::path damagedMovedTo_;
};

// The store the game uses. Until the program installs one it is an empty in-memory store, so
// code run without a program around it (tests, tools) still works.
class Prefs {
 public:
  static PrefStore& store();
  // nullptr puts back a fresh in-memory store.
  static void install(std::unique_ptr<PrefStore> store);
};

}  // namespace host
