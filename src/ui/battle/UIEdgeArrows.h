#pragma once
// Arrows at the screen's edge pointing toward the crystal and toward every open portal
// while they are off screen, so the player always knows where to go back to and where
// the mobs come from. Each arrow is a copy of the template arrow (pointing right in its
// own art), tinted for what it points at.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <vector>

namespace cg {

class UIEdgeArrows : public platform::Component {
 public:
  /// Where an arrow for a target at `point` goes on a canvas of `size` (canvas units,
  /// origin bottom-left), `margin` in from the edge, and its angle in degrees; none
  /// when the point lies on the screen.
  struct Placement {
    glm::vec2 position;
    float degrees;
  };
  static std::optional<Placement> place(glm::vec2 point, glm::vec2 size, float margin);

  /// Arrows shown now (tools and tests).
  int shownCount() const { return m_shown; }

  /// Template fields: the arrow to copy (inactive), the margin from the edge, the tints.
  platform::Ref<platform::SceneObject> m_arrowTemplate;
  float m_margin = 70.0f;
  glm::vec4 m_crystalColor{0.45f, 0.95f, 1.0f, 1.0f};
  glm::vec4 m_portalColor{0.75f, 0.45f, 1.0f, 1.0f};
  glm::vec4 m_bossPortalColor{1.0f, 0.3f, 0.3f, 1.0f};

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  void showArrow(glm::vec2 world, const glm::vec4& color);

  std::vector<platform::Ref<platform::SceneObject>> m_listArrows;
  int m_shown = 0;
  glm::vec2 m_canvasSize{0.0f};
  float m_scale = 1.0f;
  glm::ivec2 m_viewport{0};
};

}  // namespace cg
