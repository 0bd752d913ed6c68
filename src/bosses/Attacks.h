#pragma once
// The first boss's special attacks, and one step of its attack cycle (an AttackOrder): a random
// pause and the candidates one of which is drawn per visit. A cycle can also be written as text
// for a map property: "min-max:Attack|Attack; min-max:Attack", the attacks by their names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


enum class Attacks : int32_t {
  None = 0,
  Disappear = 1,
  ThrowStone = 2,
  SpeedAttack = 3,
  SuperAttack = 4,
  FallingObjAttack = 5,
  FlyingAttack = 6,
  FlyingThrow = 7,
  FlyingSpreadBullet = 8,
  TornadoAttack = 9,
  Boomerang = 10,
};
inline constexpr int kAttackKinds = 11;

// "ThrowStone" for Attacks::ThrowStone; "None" for values outside the list.
const char* AttackName(Attacks a);
// False when `name` names no attack.
bool ParseAttack(std::string_view name, Attacks& out);

struct AttackOrder {
  float delayMin = 1;  // s
  float delayMax = 2;  // s
  std::vector<Attacks> attackRandomList;

};

// Reads a cycle written as text. An entry that cannot be read is left out and described in
// `problems` (one line each); the entries that can be read are kept.
std::vector<AttackOrder> ParseAttackOrderText(std::string_view text, std::vector<std::string>& problems);
