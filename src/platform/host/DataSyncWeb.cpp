#include "platform/host/DataSync.h"

#include <emscripten.h>

// The page's script (web/pre.js) owns the copy: it merges requests that come while one
// is running.
EM_JS(void, cg_page_sync_data, (), {
  if (Module["cgSyncData"]) Module["cgSyncData"]();
});

namespace cg::platform::host {

void syncDataFolder() { cg_page_sync_data(); }

}  // namespace cg::platform::host
