#pragma once
// One upgradable item of the shop: its level dots, its current power and the
// price of the next step. The steps bought and the power of the last one are
// kept in the progress store under the item's name ("sword", "dart",
// "dartHoler", "shield", "doggeRecharge").
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Fields.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/Button.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"

enum class UPGRADE_ITEM_TYPE { sword = 0, dart = 1, dartHoler = 2, shield = 3, doggeRecharge = 4 };

// The progress-store name of an upgrade.
std::string_view UpgradeName(UPGRADE_ITEM_TYPE type);

// One upgrade step: what it costs and the power it gives.
struct UpgradeValue {
  int price = 100;
  float power = 1;
  template <class V>
  void fields(V& v) {
    v("price", price, host::FieldRange{0, 1e9});
    v("power", power);
  }
};
// Data writes a step as {"price": 200, "power": 2}.
bool readValue(const host::Json& j, UpgradeValue& v, host::FieldContext& ctx, std::string& why);

class UpgradeItemUI : public host::Component {
 public:
  UPGRADE_ITEM_TYPE upgradeType = UPGRADE_ITEM_TYPE::sword;
  std::string itemName = "ITEM NAME";
  int maxUpgrade = 0;  // the number of steps, set when the card starts
  std::vector<UpgradeValue> itemUpgrade;
  std::vector<host::Ref<host::UiImage>> upgradeDots;
  std::string dotImageOn, dotImageOff;  // picture files
  host::Ref<host::UiText> nameTxt, extraTxt, coinTxt;
  int coinPrice = 1;
  host::Ref<host::Button> upgradeButton;
  int nextUpgradeLevel = 0;  // steps bought so far

  template <class V>
  void fields(V& v) {
    v("upgradeType", upgradeType);
    v("itemName", itemName);
    v("itemUpgrade", itemUpgrade);
    v("upgradeDots", upgradeDots);
    v("dotImageOn", dotImageOn);
    v("dotImageOff", dotImageOff);
    v("nameTxt", nameTxt);
    v("extraTxt", extraTxt);
    v("coinTxt", coinTxt);
    v("upgradeButton", upgradeButton);
  }

  void Start() override;
  void Upgrade();
  void Refresh();

  static void operations(host::OpTable<UpgradeItemUI>& t) { t("Upgrade", &UpgradeItemUI::Upgrade); }

 private:
  // The steps bought as stored, kept within [0, maxUpgrade]: the store may hold
  // anything (a second card for the same item, a shorter list of steps after an
  // update, a damaged file).
  int boughtSteps() const;
  void showDots(int lit);
  char buffer_[32] = {};
};
