#pragma once
// The game's lasting progress: every persisted key of the game, read and written through the
// preference store (host::Prefs::store()), plus a few process-wide values that are not persisted.
//
// A property is a getter/setter pair of one name: GlobalValue::SavedCoins() reads,
// GlobalValue::SavedCoins(v) writes at once. Reads never fail (an absent key gives its default);
// a write the store refuses throws host::PrefStoreError ("Could not store preference value"), and
// nothing here catches it. Booleans are stored as 1 / 0 and read true only for 1.
#include <string>
#include <string_view>

class GlobalValue {
 public:
  GlobalValue() = delete;

  // ---- Process-wide values (not persisted; reset only by restarting the program)
  static inline bool isFirstOpenMainMenu = true;
  // The level being played; -1 when the level scene was started directly (test play).
  static inline int levelPlaying = -1;
  // Key strings used by other parts of the game.
  static inline const std::string WorldReached = "WorldReached";
  static inline const std::string Coins = "Coins";
  static inline const std::string Character = "Character";
  static inline const std::string ChoosenCharacterID = "choosenCharacterID";
  static inline const std::string ChoosenCharacterInstanceID = "ChoosenCharacterInstanceID";
  // Base dart capacity; the tuning object overwrites it when it starts.
  static inline int normalBulletLimited = 6;
  static inline bool isSound = true;
  static inline bool isMusic = true;

  // ---- Persisted integers
  // Coin total; absent: the tuning object's defaultCoin, or 99999 without a tuning object.
  static int SavedCoins();
  static void SavedCoins(int value);
  // Lives; a write stores max(value, 0).
  static int SaveLives();
  static void SaveLives(int value);
  // Dart stock; a read is clamped to [0, getDartLimited()], a write stores what it is given.
  static int Bullets();
  static void Bullets(int value);
  static int powerBullet();
  static void powerBullet(int value);
  static int storeGod();
  static void storeGod(int value);
  static int Attempt();
  static void Attempt(int value);
  static int Scroll();
  static void Scroll(int value);
  static int LevelHighest();
  static void LevelHighest(int value);
  static int lastDayShowNativeAd1();
  static void lastDayShowNativeAd1(int value);
  static int lastDayShowNativeAd2();
  static void lastDayShowNativeAd2(int value);
  static int lastDayShowNativeAd3();
  static void lastDayShowNativeAd3(int value);

  // ---- Persisted booleans
  static bool isSetDefaultValue();
  static void isSetDefaultValue(bool value);
  static bool isOpenRateButton();
  static void isOpenRateButton(bool value);

  // The dart capacity: normalBulletLimited plus the bought "dartHoler" power, truncated.
  static int getDartLimited();

  // Scrolls: the key is "AteScroll" + level + scroll number in decimal, no separator.
  static std::string ScrollKey(int level, int scrollID);
  static void SetScrollLevelAte(int scrollID);  // for the current levelPlaying
  static bool IsScrollLevelAte(int scrollID);   // for the current levelPlaying
  static bool IsScrollLevelAte(int level, int scrollID);

  // Upgrades, by the upgrade's name ("sword", "dart", "dartHoler", "shield", "doggeRecharge").
  static int UpgradedItem(std::string_view name);
  static void UpgradedItem(std::string_view name, int value);
  static float UpgradeItemPower(std::string_view name);
  static void UpgradeItemPower(std::string_view name, float value);

  // First run: writes the tuning object's starting stock once (darts, power darts, god-mode
  // charges, lives). Called by the main menu when it starts.
  static void SetDefaultValues();
  // Puts the process-wide values back as a program start finds them.
  static void ResetProcessValues();
};
