#include "actors/HandlerPlayerProps.h"

#include "PBHandlerBattleCache.pb.h"

namespace cg {

void HandlerPlayerProps::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  // No prop placed yet: an empty list, present so the saved run has all its parts.
  battleCache.mutable_propscache();
}

}  // namespace cg
