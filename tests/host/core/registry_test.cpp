/*
 * Checks that the component registry refuses a second class under a name already taken, names both
 * classes in the error, and keeps the first one. Two namespaces each define a class with the same
 * short name to bring about the clash.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/core/TypeInfo.h"

namespace engine_side {
struct Lens : host::Component {};
}  // namespace engine_side
namespace game_side {
struct Lens : host::Component {};
struct Zoom : host::Component {};
}  // namespace game_side

namespace {

// Gives the message of the logic_error thrown by the call, or an empty string if nothing is
// thrown. The parameter is a plain function pointer, so a lambda passed here cannot capture.
std::string registrationError(void (*registerSecond)()) {
  try {
    registerSecond();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(ComponentRegistryTest, ASecondClassUnderATakenNameIsRefusedNamingBoth) {
  host::registerComponent<engine_side::Lens>();
  EXPECT_NO_THROW(host::registerComponent<engine_side::Lens>()) << "the same class again is harmless";

  const std::string sameName = registrationError([] { host::registerComponent<game_side::Lens>(); });
  EXPECT_NE(sameName.find("'Lens'"), std::string::npos) << sameName;
  EXPECT_NE(sameName.find("engine_side::Lens"), std::string::npos) << sameName;
  EXPECT_NE(sameName.find("game_side::Lens"), std::string::npos) << sameName;

  // A data name chosen at registration collides the same way.
  const std::string alias = registrationError([] { host::registerComponent<game_side::Zoom>("Lens"); });
  // Zoom's own name is free, so the clash comes from the name passed in.
  EXPECT_NE(alias.find("game_side::Zoom"), std::string::npos) << alias;

  // The first class keeps the name.
  ASSERT_NE(host::ComponentRegistry::find("Lens"), nullptr);
  EXPECT_EQ(host::ComponentRegistry::find("Lens")->className, "engine_side::Lens");
}

}  // namespace
