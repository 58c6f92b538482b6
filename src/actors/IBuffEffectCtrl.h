#pragma once
// What actors ask of the buff controller an actor carries. The controller and the buffs
// belong to the skills, which stand above the actors; actors find it on their object as
// this face.

#include "platform/scene/Component.h"

#include <vector>

namespace cg {

class ValueContainer;
struct BuffType;

class IBuffEffectCtrl : public platform::Component {
 public:
  /// Starts buff `buffId` given by `fromGameObj` (the caster's object) to `selfGameObj`
  /// (the holder, this controller's actor). Adding an id that is already active starts a
  /// second, independent effect. `values` are the giving skill effect's parameters, or
  /// none; no buff reads them.
  virtual void addBuff(int buffId, platform::SceneObject* fromGameObj, platform::SceneObject* selfGameObj,
                       const ValueContainer* values) = 0;
  /// Stops and removes the first active entry with that id; later ones stay.
  virtual void removeBuff(int buffId) = 0;
  /// Stops and removes every entry.
  virtual void stopAllBuffEffect() = 0;
  /// The records of the active entries, in the order they were added (twice when added twice).
  virtual std::vector<const BuffType*> getAllBuff() const = 0;
  /// The ids of the active entries, in the order they were added.
  virtual std::vector<int> getAllBuffID() const = 0;
};

}  // namespace cg
