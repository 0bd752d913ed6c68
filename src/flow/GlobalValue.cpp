#include "flow/GlobalValue.h"

#include <algorithm>
#include <cmath>

#include "flow/DefaultValue.h"
#include "host/prefs/PrefStore.h"

namespace {

host::PrefStore& store() { return host::Prefs::store(); }
int readInt(std::string_view key, int fallback) { return store().getInt(key, fallback); }
void writeInt(std::string_view key, int value) { store().setInt(key, value); }
bool readStoredBool(std::string_view key) { return store().getInt(key, 0) == 1; }
void writeBool(std::string_view key, bool value) { store().setInt(key, value ? 1 : 0); }

constexpr int kUnlimitedDarts = 2147483647;
// Without a tuning object the game is being test-played from a single scene: plenty of coins.
constexpr int kTestPlayCoins = 99999;

}  // namespace

int GlobalValue::SavedCoins() {
  // Looked up at every read: the tuning object may appear after the first read.
  const int fallback = DefaultValue::Instance ? DefaultValue::Instance->defaultCoin : kTestPlayCoins;
  return readInt(Coins, fallback);
}
void GlobalValue::SavedCoins(int value) { writeInt(Coins, value); }

int GlobalValue::SaveLives() { return readInt("SaveLives", 6); }
void GlobalValue::SaveLives(int value) { writeInt("SaveLives", std::max(value, 0)); }

int GlobalValue::Bullets() {
  // Writers may store more than the capacity (a pick-up, the unlimited first-run stock); every
  // read clamps, so the player never holds more than the capacity.
  const int stored = readInt("Bullets", 3);
  if (stored < 0) return 0;
  return std::min(stored, getDartLimited());
}
void GlobalValue::Bullets(int value) { writeInt("Bullets", value); }

int GlobalValue::powerBullet() { return readInt("powerBullet", 0); }
void GlobalValue::powerBullet(int value) { writeInt("powerBullet", value); }
int GlobalValue::storeGod() { return readInt("storeGod", 0); }
void GlobalValue::storeGod(int value) { writeInt("storeGod", value); }
int GlobalValue::Attempt() { return readInt("Attempt", 0); }
void GlobalValue::Attempt(int value) { writeInt("Attempt", value); }
int GlobalValue::Scroll() { return readInt("Scroll", 0); }
void GlobalValue::Scroll(int value) { writeInt("Scroll", value); }
int GlobalValue::LevelHighest() { return readInt("LevelHighest", 1); }
void GlobalValue::LevelHighest(int value) { writeInt("LevelHighest", value); }
int GlobalValue::lastDayShowNativeAd1() { return readInt("lastDayShowNativeAd1", 0); }
void GlobalValue::lastDayShowNativeAd1(int value) { writeInt("lastDayShowNativeAd1", value); }
int GlobalValue::lastDayShowNativeAd2() { return readInt("lastDayShowNativeAd2", 0); }
void GlobalValue::lastDayShowNativeAd2(int value) { writeInt("lastDayShowNativeAd2", value); }
int GlobalValue::lastDayShowNativeAd3() { return readInt("lastDayShowNativeAd3", 0); }
void GlobalValue::lastDayShowNativeAd3(int value) { writeInt("lastDayShowNativeAd3", value); }

bool GlobalValue::isSetDefaultValue() { return readStoredBool("isSetDefaultValue"); }
void GlobalValue::isSetDefaultValue(bool value) { writeBool("isSetDefaultValue", value); }
bool GlobalValue::isOpenRateButton() { return readStoredBool("isOpenRateButton"); }
void GlobalValue::isOpenRateButton(bool value) { writeBool("isOpenRateButton", value); }

int GlobalValue::getDartLimited() {
  // A damaged store could hold a huge or non-finite power; keep the sum inside int.
  const float power = UpgradeItemPower("dartHoler");
  const double bonus = std::isfinite(power) ? std::trunc(static_cast<double>(power)) : 0.0;
  const double capacity = static_cast<double>(normalBulletLimited) + bonus;
  return static_cast<int>(std::clamp(capacity, 0.0, static_cast<double>(kUnlimitedDarts)));
}

std::string GlobalValue::ScrollKey(int level, int scrollID) {
  return "AteScroll" + std::to_string(level) + std::to_string(scrollID);
}
void GlobalValue::SetScrollLevelAte(int scrollID) { writeInt(ScrollKey(levelPlaying, scrollID), 1); }
bool GlobalValue::IsScrollLevelAte(int scrollID) { return IsScrollLevelAte(levelPlaying, scrollID); }
bool GlobalValue::IsScrollLevelAte(int level, int scrollID) { return readInt(ScrollKey(level, scrollID), 0) == 1; }

int GlobalValue::UpgradedItem(std::string_view name) { return readInt(name, 0); }
void GlobalValue::UpgradedItem(std::string_view name, int value) { writeInt(name, value); }
float GlobalValue::UpgradeItemPower(std::string_view name) {
  // Read every frame by the dart counters (through getDartLimited): the key is built in a kept
  // buffer, so a read allocates nothing once the buffer has grown.
  static std::string key;
  key.assign(name);
  key += "UpgradeItemPower";
  return store().getFloat(key, 0.0f);
}
void GlobalValue::UpgradeItemPower(std::string_view name, float value) {
  store().setFloat(std::string(name) + "UpgradeItemPower", value);
}

void GlobalValue::ResetProcessValues() {
  isFirstOpenMainMenu = true;
  levelPlaying = -1;
  normalBulletLimited = 6;
  isSound = isMusic = true;
}

void GlobalValue::SetDefaultValues() {
  if (isSetDefaultValue()) return;
  isSetDefaultValue(true);
  DefaultValue* tuning = DefaultValue::Instance.get();
  if (!tuning) return;
  // A store that already holds a stock (progress saved by a build that never wrote the flag)
  // keeps it: a first-run default fills only what is missing.
  auto fill = [](std::string_view key, auto write, int value) {
    if (!store().hasKey(key)) write(value);
  };
  fill("Bullets", static_cast<void (*)(int)>(&GlobalValue::Bullets), tuning->defaultBulletMax ? kUnlimitedDarts : tuning->defaultBullet);
  fill("powerBullet", static_cast<void (*)(int)>(&GlobalValue::powerBullet), tuning->defaultPowerBullet);
  fill("storeGod", static_cast<void (*)(int)>(&GlobalValue::storeGod), tuning->defaultGodItem);
  fill("SaveLives", static_cast<void (*)(int)>(&GlobalValue::SaveLives), tuning->defaultLives);
}
