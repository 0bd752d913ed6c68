#include "app/Program.h"
#include "camera/Register.h"
#include "enemies/Register.h"
#include "flow/Register.h"
#include "host/components/EngineComponents.h"
#include "host/ui/UiComponents.h"
#include "player/Register.h"

namespace app {

// Every component class data files may name: the engine's, then the game's, subsystem by subsystem.
void registerGameComponents() {
  host::registerEngineComponents();
  host::registerUiComponents();
  registerFlowComponents();
  registerPlayerComponents();
  registerEnemiesComponents();
  registerCameraComponents();
}

void registerTraceColumns() {
  registerPlayerTraceColumns();  // x,y,vx,vy,grounded,facing
  registerFlowTraceColumns();    // state
}

}  // namespace app
