#pragma once
// One running buff on an actor (the holder). The holder's BuffEffectCtrl owns it from
// addBuff until it ends, is removed or all buffs stop; onStop runs exactly once.

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace cg {

struct BuffType;
class RoleBev;

class BaseBuffEffect {
 public:
  /// Takes the hold time ("hold_time", milliseconds) from the buff's clear parameters.
  BaseBuffEffect(const BuffType& buffType, platform::SceneObject* fromGameObj, platform::SceneObject* selfGameObj);
  virtual ~BaseBuffEffect() = default;
  BaseBuffEffect(const BaseBuffEffect&) = delete;
  BaseBuffEffect& operator=(const BaseBuffEffect&) = delete;

  /// Remembers the start time.
  virtual void onStart();
  /// Once per controller frame tick.
  virtual void onUpdate() {}
  virtual void onStop() {}
  /// True for a time-limited buff once its hold time has passed; never for the others.
  virtual bool isEnd();

  const BuffType& getBuffType() const { return *m_buffType; }

 protected:
  /// The role of the actor that has the buff, or nullptr once it is gone.
  RoleBev* holder() const;
  static double gameTime();

  const BuffType* m_buffType;
  platform::Ref<platform::SceneObject> m_fromGameObj;
  platform::Ref<platform::SceneObject> m_selfGameObj;
  /// Game time of the start, seconds.
  double m_startTime = 0.0;
  /// Seconds.
  double m_holdTime = 0.0;
};

}  // namespace cg
