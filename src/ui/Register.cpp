#include "ui/Register.h"

#include "host/core/TypeInfo.h"

void registerGameUiComponents() {}

void registerGameUiTraceColumns() {}
