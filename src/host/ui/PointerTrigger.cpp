/*
 * Runs an event's calls in list order, each through its own guard.
 */
#include "host/ui/PointerTrigger.h"

namespace host {

void PointerTrigger::run(const std::vector<UiCall>& calls) {
  for (size_t i = 0; i < calls.size(); ++i)
    Engine::guarded("PointerTrigger", this, [&] { calls[i].invoke(*this); });
}

}  // namespace host
