/*
 * Each key maps to one variant in an ordered map, so writing another type replaces the old value.
 * The typed getters share find, which answers null for an absent key and for a type mismatch
 * alike, and then fall back to the default. Numbers are written through put, while setString edits
 * the map itself to avoid building a temporary string.
 */
#include "host/prefs/MemoryPrefStore.h"

#include <cmath>

#include "host/core/Log.h"

namespace host {

template <class T>
const T* MemoryPrefStore::find(std::string_view key) const {
  // The map's transparent comparator lets a string_view be looked up without building a
  // std::string.
  auto it = values_.find(key);
  // After setInt("a", 3), getFloat("a", 1.5f) finds no float here and returns 1.5.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int MemoryPrefStore::getInt(std::string_view key, int defaultValue) const {
  const int* v = find<int>(key);
  return v ? *v : defaultValue;
}

float MemoryPrefStore::getFloat(std::string_view key, float defaultValue) const {
  const float* v = find<float>(key);
  return v ? *v : defaultValue;
}

std::string MemoryPrefStore::getString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

// Assigning in place keeps a rewrite of an existing key free of allocations.
void MemoryPrefStore::put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
}

void MemoryPrefStore::setInt(std::string_view key, int value) { put(key, value); }

void MemoryPrefStore::setFloat(std::string_view key, float value) {
  // Checked before put, so a refused NaN leaves the old value untouched.
  if (std::isnan(value)) {
    Log::error("Preference \"" + std::string(key) + "\": refused to store NaN");
    throw PrefStoreError();
  }
  put(key, value);
}

void MemoryPrefStore::setString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else if (auto* text = std::get_if<std::string>(&it->second)) {
    text->assign(value);  // reuses the string's buffer
  } else {
    // The key held a number, so the variant switches to a new string.
    it->second = std::string(value);
  }
}

bool MemoryPrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPrefStore::deleteAll() { values_.clear(); }

}  // namespace host
