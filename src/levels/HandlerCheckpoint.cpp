#include "levels/HandlerCheckpoint.h"

#include "PBHandlerBattleCache.pb.h"

namespace cg {

void HandlerCheckpoint::resetBattleData() {
  m_currLevel = 0;
  m_crystalLevel = 1;
}

void HandlerCheckpoint::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  MsgPB::HandlerCheckPointCache* cache = battleCache.mutable_checkpointcache();
  cache->set_checkpointlevel(m_currLevel);
  cache->set_crystallevel(m_crystalLevel);
}

void HandlerCheckpoint::parseBattleCache(const MsgPB::AllHandlerCache& battleCache) {
  m_currLevel = battleCache.checkpointcache().checkpointlevel();
  m_crystalLevel = battleCache.checkpointcache().crystallevel();
}

}  // namespace cg
