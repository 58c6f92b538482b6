/*
 * Carries the run's time and revive flag into and out of the suspended run's othercache part.
 */
#include "core/base/HandlerCache.h"

#include "PBHandlerBattleCache.pb.h"

namespace cg {

void HandlerCache::resetBattleData() {
  m_battleTime = 0.0f;
  m_revived = false;
}

void HandlerCache::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  MsgPB::OtherCache* other = battleCache.mutable_othercache();
  other->set_battletime(m_battleTime);
  other->set_brevival(m_revived);
}

// An absent othercache reads as its default message, so no presence check is needed.
void HandlerCache::parseBattleCache(const MsgPB::AllHandlerCache& battleCache) {
  m_battleTime = battleCache.othercache().battletime();
  m_revived = battleCache.othercache().brevival();
}

}  // namespace cg
