#pragma once
// The buff controller every actor carries: starts buffs, updates them every frame tick,
// ends the time-limited ones and takes back what they changed when they stop. Buffs do
// not stack into one: each add is an entry of its own.

#include "actors/IBuffEffectCtrl.h"
#include "combat/BaseBuffEffect.h"

#include <memory>
#include <vector>

namespace cg {

class BuffEffectCtrl : public IBuffEffectCtrl {
 public:
  /// Starts the buff: an unknown id or a buff without an effect is logged and nothing is
  /// added; a control-state buff is ignored without a word.
  void addBuff(int buffId, platform::SceneObject* fromGameObj, platform::SceneObject* selfGameObj,
               const ValueContainer* values) override;
  /// Starts a buff of this record (addBuff once the record is found).
  void addBuffType(const BuffType& buffType, platform::SceneObject* fromGameObj, platform::SceneObject* selfGameObj);
  void removeBuff(int buffId) override;
  void stopAllBuffEffect() override;
  std::vector<const BuffType*> getAllBuff() const override;
  std::vector<int> getAllBuffID() const override;

  /// The effect a buff of this kind runs, or nullptr for a kind that has none.
  static std::unique_ptr<BaseBuffEffect> createEffect(const BuffType& buffType, platform::SceneObject* fromGameObj,
                                                      platform::SceneObject* selfGameObj);

 protected:
  /// Updates every entry of a copy of the list taken now, in order, and ends those that
  /// are over. Entries added meanwhile are first updated on the next tick.
  void onFrameTick(float deltaTime) override;
  void onDestroy() override { m_listBuffAction.clear(); }

 private:
  bool isListed(const BaseBuffEffect* effect) const;
  void updateEffects();

  std::vector<std::shared_ptr<BaseBuffEffect>> m_listBuffAction;
  /// The copy a frame tick walks, kept to reuse its storage.
  std::vector<std::shared_ptr<BaseBuffEffect>> m_listWalk;
};

}  // namespace cg
