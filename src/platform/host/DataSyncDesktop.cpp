/*
 * The call returns having done nothing, so shared code needs no platform check.
 */
#include "platform/host/DataSync.h"

namespace cg::platform::host {

void syncDataFolder() {}

}  // namespace cg::platform::host
