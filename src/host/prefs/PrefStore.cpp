/*
 * Owns the process-wide store in a function-local static, built on first use.
 */
#include "host/prefs/PrefStore.h"

#include "host/prefs/MemoryPrefStore.h"

namespace host {
namespace {
std::unique_ptr<PrefStore>& installed() {
  static std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
  return store;
}
}  // namespace

PrefStore& Prefs::store() { return *installed(); }

void Prefs::install(std::unique_ptr<PrefStore> store) {
  // Destroys the previous store, so references from store() must not outlive this call.
  installed() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}

}  // namespace host
