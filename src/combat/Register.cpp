#include "combat/Register.h"

#include "host/core/TypeInfo.h"

void registerCombatComponents() {}

void registerCombatTraceColumns() {}
