#pragma once
// What actors ask of the buff controller an actor carries. The controller and the buffs
// belong to the skills, which stand above the actors; actors find it on their object as
// this face.

#include "platform/scene/Component.h"

namespace cg {

class ValueContainer;

class IBuffEffectCtrl : public platform::Component {
 public:
  /// Offers buff `buffId` caused by `fromGameObj` (the caster's object); `values` are
  /// the giving skill effect's parameters, or none.
  virtual void addBuff(int buffId, platform::SceneObject* fromGameObj, const ValueContainer* values) = 0;
  /// Ends every running buff.
  virtual void stopAllBuff() = 0;
};

}  // namespace cg
