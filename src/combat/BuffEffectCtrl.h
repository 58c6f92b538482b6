#pragma once
// The buff controller every actor carries. Buffs themselves are not in the game yet:
// an offered buff is logged and not applied, so skills that grant buffs still cast.

#include "actors/IBuffEffectCtrl.h"

namespace cg {

class BuffEffectCtrl : public IBuffEffectCtrl {
 public:
  /// Offers buff `buffId` caused by `fromGameObj` (the caster's object). Not applied yet.
  void addBuff(int buffId, platform::SceneObject* fromGameObj, const ValueContainer* values) override;
  /// Ends every running buff (none yet).
  void stopAllBuff() override {}
  /// Buffs offered so far (tools and tests).
  int offeredCount() const { return m_offeredCount; }

 private:
  int m_offeredCount = 0;
};

}  // namespace cg
