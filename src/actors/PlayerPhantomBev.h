#pragma once
// After-images of the gun while the player moves faster than the hero's base speed
// (sprinting, knock-back, speed buffs): copies of its sprite that fade out over 0.18 s.
// Faded copies are kept and reused, so a long sprint allocates nothing after warm-up.

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"

#include <vector>

namespace cg {

class PlayerBev;

class PlayerPhantomBev : public platform::Component {
 public:
  static constexpr float c_fadeTime = 0.18f;

  struct ViewPhantomInfo {
    platform::Ref<platform::SceneObject> m_gb;
    platform::Ref<platform::SpriteRenderer> m_spriteRenderer;
    double m_startTime = 0.0;
  };

  void setPlayerBev(PlayerBev* playerBev) { m_playerBev = playerBev; }
  std::size_t visibleCount() const { return m_listViewPhantom.size(); }
  std::size_t spareCount() const { return m_listUnViewPhantom.size(); }

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;
  void onDestroy() override;

 private:
  void fade(double now);
  void spawn(double now);

  std::vector<ViewPhantomInfo> m_listViewPhantom;
  std::vector<ViewPhantomInfo> m_listUnViewPhantom;
  std::vector<ViewPhantomInfo> m_listScratch;
  PlayerBev* m_playerBev = nullptr;
  int m_baseSpeed = 0;
  platform::Ref<platform::SceneObject> m_gbRenderer;
  platform::Ref<platform::SpriteRenderer> m_spriteRenderer;
};

}  // namespace cg
