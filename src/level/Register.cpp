#include "level/Register.h"

#include "host/core/TypeInfo.h"

void registerLevelObjectComponents() {}

void registerLevelObjectTraceColumns() {}
