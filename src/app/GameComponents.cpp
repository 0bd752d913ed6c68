#include "app/Program.h"

namespace app {

// Every component class data files may name is listed here, subsystem by subsystem.
void registerGameComponents() {}

}  // namespace app
