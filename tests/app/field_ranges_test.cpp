// Every numeric tuning field of every component the program registers is made safe when data
// gives it a value that would break the game, with one line naming the field. The tables pin the
// ranges of the values the player's movement, the physics, the enemies, the attacks, the game flow
// and the camera depend on; enumerations may also be given by name.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Program.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "host/data/PrefabLoader.h"
#include "support/Scratch.h"
#include "support/TestWorld.h"
#include "support/TraceFile.h"

using namespace host;

namespace {

const FieldDescription* describe(const std::vector<FieldDescription>& fields, const std::string& name) {
  for (const auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Makes a fresh component of `type` in the template store (no hooks run), applies one field
// value and returns the field as described afterwards; `lines` counts the log lines naming it.
FieldDescription applyOne(test::TestWorld& world, const TypeInfo& type, const std::string& field, const Json& value,
                          int& lines) {
  const size_t logMark = Log::captured().size();
  GameObject* o = world.engine().templates().createObject("Probe");
  Component* c = o->addComponent(type);
  PrefabLoader::applyFields(*c, Json{{field, value}}, o, "sweep.json");
  lines = 0;
  const auto& log = Log::captured();
  for (size_t i = logMark; i < log.size(); ++i) lines += log[i].text.find("field '" + field + "'") != std::string::npos;
  const FieldDescription after = *describe(type.describeFields(*c), field);
  return after;
}

// A value given to a field, and what the field holds after it with one line naming it.
struct ClampRow {
  const char* type;
  const char* field;
  Json value;
  double expected;
};

class FieldRangeSweep : public ::testing::Test {
 protected:
  void SetUp() override { app::registerGameComponents(); }
  template <size_t N>
  void expectClamped(const ClampRow (&table)[N]) {
    for (const ClampRow& row : table) {
      SCOPED_TRACE(std::string(row.type) + "." + row.field + " = " + row.value.dump());
      const TypeInfo* type = ComponentRegistry::find(row.type);
      ASSERT_NE(type, nullptr);
      int lines = 0;
      const FieldDescription f = applyOne(world, *type, row.field, row.value, lines);
      EXPECT_NEAR(f.value, row.expected, 1e-6);
      EXPECT_EQ(lines, 1);
    }
  }
  test::TestWorld world;
};

TEST_F(FieldRangeSweep, ThePlayersAndThePhysicsValuesAreClampedToTheirRanges) {
  const ClampRow table[] = {
      {"Player", "timeToJumpApex", 0, 0.01},  // 0 would give infinite gravity and a NaN position
      {"Player", "timeToJumpApex", 1e39, 10},
      {"Player", "numberOfJumpMax", INT_MIN, 0},
      {"Player", "numberOfJumpMax", -1, 0},
      {"Player", "moveSpeed", 1e39, 100},
      {"Player", "moveSpeed", -5, 0},
      {"Player", "maxJumpHeight", -1, 0},
      {"Player", "maxHealth", -10, 0},
      {"Player", "jumpSoundVolume", 3, 1},
      {"Player", "godEffectType", 7, 1},
      {"Player", "doggeType", -1, 0},
      {"Player", "timeDogge", NAN, 0.25},
      {"Rigidbody2D", "bodyType", 7, 2},
      {"Rigidbody2D", "mass", 0, 0.0001},
      {"Rigidbody2D", "gravityScale", -1e39, -100},
      {"Rigidbody2D", "linearDrag", -1, 0},
      {"CircleCollider2D", "radius", 0, 0.001},
      {"BoxCollider2D", "friction", -1, 0},
      {"BoxCollider2D", "bounciness", NAN, 0},
      {"SpringJoint2D", "frequency", 1e39, 1000},
  };
  expectClamped(table);
}

TEST_F(FieldRangeSweep, TheEnemiesAttacksFlowAndCameraValuesAreClampedToTheirRanges) {
  const ClampRow table[] = {
      {"SmartEnemyGrounded", "attackType", 9, 5},  // to the last named value, NONE
      {"SmartEnemyGrounded", "enemyType", -3, 0},
      {"SmartEnemyGrounded", "walkSpeed", -4, 0},
      {"SmartEnemyGrounded", "parachuteSpeedPercent", 3, 1},
      {"SmartEnemyGrounded", "timeFreeze", -1, 0},
      {"EnemyRangeAttack", "multiShoot", -1, 0},
      {"EnemyCallMinion", "numberMinionMax", 1000000, 100},
      {"CheckTargetHelper", "checkTargetType", 3, 2},
      {"SmartProjectileAttack", "soundShootVolume", 2, 1},
      {"RangeAttack", "fireRate", -1, 0},
      {"MeleeAttack", "combo", 1000, 100},
      {"GiveDamageToTarget", "deadDamageToPlayer", 7, 1},
      {"DefaultValue", "defaultLives", -5, 0},
      {"LevelMapType", "controllerType", -1, 0},
      {"SoundManager", "musicMenuVolume", 5, 1},
      {"CameraFollow", "minPercent", 0, 1},
      {"ZoomZone", "orthographicSize", 0, 0.01},
      {"CameraPlay_Shake", "Duration", -1, 0},
  };
  expectClamped(table);
}

TEST_F(FieldRangeSweep, EnumerationsAreReadByNameAsWellAsByNumber) {
  struct Row {
    const char* type;
    const char* field;
    Json value;
    double expected;
    int lines;
  };
  const Row table[] = {
      {"SmartEnemyGrounded", "attackType", "MELEE", 1, 0},
      {"SmartEnemyGrounded", "attackType", "BOMBER", 4, 0},
      {"SmartEnemyGrounded", "attackType", 2, 2, 0},
      {"SmartEnemyGrounded", "dieBehavior", "FALLOUT", 2, 0},
      {"GiveDamageToTarget", "deadDamageToPlayer", "FallTo", 1, 0},
      {"LevelMapType", "controllerType", "RUNNER", 1, 0},
      // Names are case-sensitive, as written in the game's tables; an unknown one keeps the default.
      {"SmartEnemyGrounded", "attackType", "melee", 0, 1},
      {"SmartEnemyGrounded", "attackType", "LASER", 0, 1},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(std::string(row.type) + "." + row.field + " = " + row.value.dump());
    int lines = 0;
    const FieldDescription f = applyOne(world, *ComponentRegistry::find(row.type), row.field, row.value, lines);
    EXPECT_EQ(f.value, row.expected);
    EXPECT_EQ(lines, row.lines);
  }
  // The line names the value and the choices.
  EXPECT_EQ(world.logCount("field 'attackType': \"LASER\" is none of \"RANGE\", \"MELEE\", \"THROW\", "
                           "\"CALLMINION\", \"BOMBER\" or \"NONE\" (nor a number)"),
            1)
      << world.logText();
}

// The real program plays a map whose archer is given a broken attack, kind and speed: each is
// clamped with one warning that names the map, the object, the component and the field.
TEST(FieldRangesInAMap, AnEnemysBrokenSettingsAreClampedWithWarningsNamingTheMapObjectAndField) {
  test::TempDir dir("ranges");
  test::CapturedLog log;
  const auto map = dir.path / "probe.tmj";
  std::ofstream(map) << R"({
    "type": "map", "orientation": "orthogonal", "width": 20, "height": 10, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "tilesets": [], "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 1, "name": "Hero", "type": "Player", "point": true, "x": 128, "y": 512, "width": 0, "height": 0,
       "rotation": 0, "visible": true},
      {"id": 2, "name": "Archer", "type": "enemies/Archer", "point": true, "x": 640, "y": 512, "width": 0,
       "height": 0, "rotation": 0, "visible": true,
       "properties": [{"name": "attackType", "type": "int", "value": 9},
                      {"name": "enemyType", "type": "int", "value": -3},
                      {"name": "walkSpeed", "type": "float", "value": -4},
                      {"name": "dieBehavior", "type": "string", "value": "FALLOUT"}]}
    ]}]})";
  test::playProgram(dir, {"--frames", "5", "--map", map.string()}, "");
  std::string text;
  for (const auto& line : Log::captured()) text += line.text + "\n";
  const std::string object = "probe.tmj: object 2: object 'probe/Objects/Archer': component 'SmartEnemyGrounded': ";
  EXPECT_NE(text.find(object + "field 'attackType': 9 is outside 0 to 5; using 5"), std::string::npos) << text;
  EXPECT_NE(text.find(object + "field 'enemyType': -3 is outside 0 to 2; using 0"), std::string::npos) << text;
  EXPECT_NE(text.find(object + "field 'walkSpeed': -4 is outside 0 to 1000; using 0"), std::string::npos) << text;
  EXPECT_EQ(text.find("dieBehavior"), std::string::npos) << "a name is no warning";
}

TEST_F(FieldRangeSweep, NoRegisteredComponentKeepsANonFiniteOrOutOfRangeNumber) {
  int checked = 0;
  for (const TypeInfo* type : ComponentRegistry::all()) {
    if (!type->describeFields || !type->create) continue;
    GameObject* probe = world.engine().templates().createObject("Probe");
    const std::vector<FieldDescription> fields = type->describeFields(*probe->addComponent(*type));
    for (const FieldDescription& f : fields) {
      if (f.kind != FieldDescription::Kind::Real && !(f.hasRange && f.kind != FieldDescription::Kind::Other)) continue;
      std::vector<Json> bad;
      if (f.kind == FieldDescription::Kind::Real) bad = {Json(INFINITY), Json(-INFINITY), Json(NAN)};
      if (f.hasRange && f.kind != FieldDescription::Kind::Real) bad = {Json(static_cast<long long>(f.range.min) - 1),
                                                                       Json(static_cast<long long>(f.range.max) + 1)};
      for (const Json& value : bad) {
        SCOPED_TRACE(type->name + "." + f.name + " = " + value.dump());
        int lines = 0;
        const FieldDescription after = applyOne(world, *type, f.name, value, lines);
        EXPECT_TRUE(std::isfinite(after.value));
        if (f.hasRange) {
          // Compared in float precision: a float field holds the bound as nearly as it can.
          EXPECT_GE(static_cast<float>(after.value), static_cast<float>(f.range.min));
          EXPECT_LE(static_cast<float>(after.value), static_cast<float>(f.range.max));
        }
        EXPECT_EQ(lines, 1) << "one line names the field";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100) << "the sweep reached the game's components";
}

}  // namespace
