#pragma once
// A preference store that lives in memory only: for tests, and the fallback when no file can be
// opened. Same rules as every store (one key space, typed reads, NaN refused).
#include <map>
#include <string>
#include <variant>

#include "host/prefs/PrefStore.h"

namespace host {

class MemoryPrefStore final : public PrefStore {
 public:
  int getInt(std::string_view key, int defaultValue = 0) const override;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

 private:
  using Value = std::variant<int, float, std::string>;
  template <class T>
  const T* find(std::string_view key) const;
  void put(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace host
