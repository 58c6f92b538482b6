#include "platform/host/DataSync.h"

#include <emscripten.h>

namespace cg::platform::host {

void syncDataFolder() {
  // The page's script owns the copy (it merges requests that come while one is running).
  EM_ASM({ if (Module["cgSyncData"]) Module["cgSyncData"](); });
}

}  // namespace cg::platform::host
