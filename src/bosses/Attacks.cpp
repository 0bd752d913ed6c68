#include "bosses/Attacks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {
constexpr std::array<const char*, kAttackKinds> kNames = {
    "None",        "Disappear",        "ThrowStone",   "SpeedAttack",        "SuperAttack",   "FallingObjAttack",
    "FlyingAttack", "FlyingThrow", "FlyingSpreadBullet", "TornadoAttack", "Boomerang"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool readSeconds(std::string_view s, float& out) {
  s = trim(s);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out) && out >= 0 && out <= 3600;
}

// One entry "min-max:A|B"; false with the reason in `why`.
bool readEntry(std::string_view entry, AttackOrder& out, std::string& why) {
  const size_t colon = entry.find(':');
  if (colon == std::string_view::npos) return why = "no ':' between the pause and the attacks", false;
  const std::string_view pause = trim(entry.substr(0, colon));
  const size_t dash = pause.find('-');
  if (dash == std::string_view::npos) return why = "the pause is not 'min-max'", false;
  if (!readSeconds(pause.substr(0, dash), out.delayMin) || !readSeconds(pause.substr(dash + 1), out.delayMax))
    return why = "the pause is not two numbers of seconds (0 to 3600)", false;
  if (out.delayMax < out.delayMin) return why = "the longest pause is shorter than the shortest", false;
  std::string_view list = entry.substr(colon + 1);
  out.attackRandomList.clear();
  while (true) {
    const size_t bar = list.find('|');
    const std::string_view name = trim(list.substr(0, bar));
    Attacks a;
    if (!ParseAttack(name, a)) return why = "'" + std::string(name) + "' is no attack", false;
    out.attackRandomList.push_back(a);
    if (bar == std::string_view::npos) break;
    list.remove_prefix(bar + 1);
  }
  return true;
}
}  // namespace

const char* AttackName(Attacks a) {
  const int i = static_cast<int>(a);
  return i >= 0 && i < kAttackKinds ? kNames[static_cast<size_t>(i)] : kNames[0];
}

bool ParseAttack(std::string_view name, Attacks& out) {
  for (int i = 0; i < kAttackKinds; ++i)
    if (name == kNames[static_cast<size_t>(i)]) {
      out = static_cast<Attacks>(i);
      return true;
    }
  return false;
}

std::vector<AttackOrder> ParseAttackOrderText(std::string_view text, std::vector<std::string>& problems) {
  std::vector<AttackOrder> steps;
  int index = 0;
  while (!trim(text).empty()) {
    const size_t semi = text.find(';');
    const std::string_view entry = trim(text.substr(0, semi));
    ++index;
    if (!entry.empty()) {
      AttackOrder step;
      std::string why;
      if (readEntry(entry, step, why))
        steps.push_back(std::move(step));
      else
        problems.push_back("entry " + std::to_string(index) + " '" + std::string(entry) + "': " + why);
    }
    if (semi == std::string_view::npos) break;
    text.remove_prefix(semi + 1);
  }
  return steps;
}
