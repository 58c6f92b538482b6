#pragma once
// A member of a chain of mobs. Each member follows the one spawned just before it
// (LastBev); the leader has none. When members ahead die, a follower closes up to the
// next living one, and with none left it leads. The render child shows the tail sprite
// while the mob leads from the start and the head sprite otherwise.

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

#include <cstdint>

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
  /// The chain's current leader: the first member reached by following the living
  /// members ahead (this one when none is left). Every member moves at its speed, so
  /// each asks every frame; the answer is kept for the frame and shared along the
  /// chain (a member's walk stops at the first member ahead that already knows it), so a
  /// chain of n members costs O(n) a frame instead of O(n²). A leader that dies or is
  /// respawned is looked past at once.
  FollowMobBev& leader();
  /// The mob this member belongs to (nullptr for a member without one).
  MobBev* mobBev() { return mob(); }

  /// Template fields: chain length including the leader, and the two looks.
  int m_initCount = 1;
  platform::SpriteRef m_headSprite;
  platform::SpriteRef m_tailSprite;

 private:
  void setSprite(const platform::SpriteRef& sprite);
  static bool memberAlive(FollowMobBev& member);

  MobBev* mob();
  void findParts();

  /// The leader found in frame m_leaderFrame, while it stays the same living mob.
  FollowMobBev* knownLeader(std::uint64_t frame);
  void rememberLeader(FollowMobBev& leader, std::uint64_t frame);

  platform::Ref<FollowMobBev> m_lastBev;
  platform::Ref<FollowMobBev> m_leader;
  std::uint64_t m_leaderFrame = 0;
  std::uint64_t m_leaderSpawn = 0;
  platform::Ref<MobBev> m_mobBev;
  platform::Ref<platform::SpriteRenderer> m_renderer;
  bool m_bPartsFound = false;
};

}  // namespace cg
