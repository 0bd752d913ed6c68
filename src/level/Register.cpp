#include "level/Register.h"

#include "host/core/TypeInfo.h"
#include "level/CheckpointFlag.h"

void registerLevelObjectComponents() { host::registerComponent<CheckpointFlag>(); }

void registerLevelObjectTraceColumns() {}
