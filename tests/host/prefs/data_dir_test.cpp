/*
 * Checks that an explicit data path is returned unchanged and created with its missing parents,
 * and that without one the folder is made under XDG_DATA_HOME.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "host/prefs/DataDir.h"

namespace {

TEST(DataDirectory, TheCommandLinePathWinsAndIsCreated) {
  prefs_test::TempDir dir;
  const auto wanted = dir.path / "a" / "b";
  EXPECT_EQ(host::dataDirectory(wanted), wanted);
  EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST(DataDirectory, DefaultsToThePerUserDataFolder) {
  prefs_test::TempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv; a null pointer means the
  // variable was unset.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
  const auto folder = host::dataDirectory();
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(std::filesystem::weakly_canonical(folder), std::filesystem::weakly_canonical(dir.path / "Ridgeline" / "ridgeline"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
