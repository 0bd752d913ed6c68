#pragma once
// As root, the tests of refused file rights run the game as the user nobody (root may read and
// write anything). Nobody must then reach the program and the assets: a checkout inside a private
// folder (say a 0700 temporary folder) does not allow that, and those cases say so and skip.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace test {

inline std::string asNobody() {
  return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

inline bool nobodyCanRunTheGame() {
  if (geteuid() != 0) return true;
  const std::string cmd = asNobody() + "test -x '" RIDGELINE_EXECUTABLE "' -a -r '" RIDGELINE_SOURCE_ASSETS
                          "/project.json' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace test
