#pragma once
// A member of a chain of mobs. Each member follows the one spawned just before it
// (LastBev); the leader has none. When members ahead die, a follower closes up to the
// next living one, and with none left it leads. The render child shows the tail sprite
// while the mob leads from the start and the head sprite otherwise.

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace cg::platform {
class SpriteRenderer;
}

namespace cg {

class MobBev;

class FollowMobBev : public platform::Component {
 public:
  FollowMobBev* LastBev() const { return m_lastBev.get(); }
  /// Sets the member ahead (none: this mob leads) and the matching sprite.
  void LastBev(FollowMobBev* lastBev);
  /// Skips dead members ahead; when none is left, shows the head sprite.
  void refreshLast();
  /// refreshLast, then whether a living member ahead remains.
  bool hasLastMob();
  /// The scene object of the living member ahead, or nullptr.
  platform::SceneObject* getLastMob();

  /// Template fields: chain length including the leader, and the two looks.
  int m_initCount = 1;
  platform::SpriteRef m_headSprite;
  platform::SpriteRef m_tailSprite;

 private:
  void setSprite(const platform::SpriteRef& sprite);
  static bool memberAlive(FollowMobBev& member);

  MobBev* mob();
  void findParts();

  platform::Ref<FollowMobBev> m_lastBev;
  platform::Ref<MobBev> m_mobBev;
  platform::Ref<platform::SpriteRenderer> m_renderer;
  bool m_bPartsFound = false;
};

}  // namespace cg
