#include "actors/HandlerPlayerProps.h"

#include "PBHandlerBattleCache.pb.h"
#include "actors/CrystalBev.h"

namespace cg {

platform::SceneObject* HandlerPlayerProps::getNearPropsGB(const glm::vec2& pos) const {
  // No prop can be placed yet, so the crystal is always the nearest.
  (void)pos;
  CrystalBev* crystal = CrystalBev::Instance();
  return crystal ? &crystal->gameObject() : nullptr;
}

void HandlerPlayerProps::onBattleEnd() {
  // Nothing placed to recover yet; the crystal collects the level's gold.
  if (CrystalBev* crystal = CrystalBev::Instance()) crystal->doAbsorbAllGold();
}

// Nothing placed to wake yet; placing props comes with the props themselves.
void HandlerPlayerProps::onBattleStart() {}

void HandlerPlayerProps::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  // No prop placed yet: an empty list, present so the saved run has all its parts.
  battleCache.mutable_propscache();
}

}  // namespace cg
