#pragma once
// A floating health bar: follows its target at a fixed world offset and shows the health
// fraction by scaling its fill child horizontally. Bars are pooled by kind in HpHudMgr.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace cg {

class HpHud : public platform::Component {
 public:
  /// Binds the bar to `transTarget` at `offset` from it, moves it there at once and shows it full.
  void initData(platform::SceneObject& transTarget, const glm::vec2& offset);
  /// Shows currHP / maxHP as the fill's width (not clamped: above 1 draws wider).
  void refreshHP(int currHP, int maxHP);

  /// The kind the bar belongs to (HpHudMgr::HudType), set by the manager.
  int m_hudTypeId = 0;
  /// Template field: the fill child whose x scale shows the fraction.
  platform::Ref<platform::SceneObject> m_transChild;
  glm::vec3 m_tempScale{1.0f};
  platform::Ref<platform::SceneObject> m_transTarget;
  glm::vec3 m_offset{0.0f};

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;

 private:
  void applyScale();
  void follow();
};

}  // namespace cg
