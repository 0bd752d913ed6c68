#include "app/Program.h"
#include "ads/Register.h"
#include "bosses/Register.h"
#include "camera/Register.h"
#include "combat/Register.h"
#include "enemies/Register.h"
#include "flow/Register.h"
#include "host/components/EngineComponents.h"
#include "host/ui/UiComponents.h"
#include "level/Register.h"
#include "player/Register.h"
#include "ui/Register.h"

namespace app {

// Every component class data files may name: the engine's, then the game's, subsystem by subsystem.
void registerGameComponents() {
  host::registerEngineComponents();
  host::registerUiComponents();
  registerFlowComponents();
  registerPlayerComponents();
  registerCombatComponents();
  registerEnemiesComponents();
  registerBossesComponents();
  registerLevelObjectComponents();
  registerCameraComponents();
  registerGameUiComponents();
  registerAdsComponents();
}

// The --trace columns, in this order after frame,time,timescale. Each subsystem adds its own.
void registerTraceColumns() {
  registerPlayerTraceColumns();  // x,y,vx,vy,grounded,facing, …
  registerFlowTraceColumns();    // state
  registerCombatTraceColumns();
  registerEnemiesTraceColumns();
  registerBossesTraceColumns();
  registerLevelObjectTraceColumns();
  registerCameraTraceColumns();
  registerGameUiTraceColumns();
}

}  // namespace app
