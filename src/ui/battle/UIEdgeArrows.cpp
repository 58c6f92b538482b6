/*
 * Points arrows from the canvas edge toward the crystal and the portals that are out of view. Each
 * tick reads the canvas metrics, restarts the count of arrows in use, lets showArrow claim one per
 * off-screen target, and hides the rest. Arrows are pooled and not tied to a target, so position,
 * angle and colour are set again on each use.
 */
#include "ui/battle/UIEdgeArrows.h"

#include "actors/CrystalBev.h"
#include "levels/HandlerCheckpoint.h"
#include "levels/PortalBev.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "ui/battle/WidgetCopy.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cg {

using platform::SceneObject;

std::optional<UIEdgeArrows::Placement> UIEdgeArrows::place(glm::vec2 point, glm::vec2 size, float margin) {
  if (point.x >= 0.0f && point.x <= size.x && point.y >= 0.0f && point.y <= size.y) return std::nullopt;
  const glm::vec2 centre = size * 0.5f;
  const glm::vec2 d = point - centre;
  // The floor of 1 keeps the inset rectangle from turning inside out when the margin exceeds half
  // the canvas.
  const glm::vec2 half = glm::max(centre - glm::vec2(margin), glm::vec2(1.0f));
  // The largest step along d that stays inside the inset rectangle.
  const float tx = std::abs(d.x) > 1e-4f ? half.x / std::abs(d.x) : 1e9f;
  // An axis with almost no offset gets a huge ratio, which avoids dividing by zero and leaves the
  // choice to the other axis.
  const float ty = std::abs(d.y) > 1e-4f ? half.y / std::abs(d.y) : 1e9f;
  const float t = std::min(tx, ty);
  return Placement{centre + d * t, std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>};
}

void UIEdgeArrows::showArrow(glm::vec2 world, const glm::vec4& color) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  // Dividing by the scale turns screen pixels into the canvas units that place and m_canvasSize
  // use.
  const glm::vec2 point = camera->worldToScreen(glm::vec3(world, 0.0f), m_viewport) / m_scale;
  const std::optional<Placement> at = place(point, m_canvasSize, m_margin);
  if (!at) return;
  const std::size_t index = static_cast<std::size_t>(m_shown);
  if (index >= m_listArrows.size()) {
    const SceneObject* model = m_arrowTemplate.get();
    if (!model) return;
    m_listArrows.emplace_back(copyImageWidget(*model, gameObject()));
  }
  SceneObject* arrow = m_listArrows[index].get();
  if (!arrow) return;
  ++m_shown;
  arrow->setActive(true);
  if (auto* rect = arrow->getComponent<platform::RectLayout>()) {
    // Both anchors go to the zero corner because place measures from there, whatever anchors the
    // template had.
    rect->setAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->setAnchoredPosition(at->position);
  }
  arrow->transform().setLocalEulerAngles(glm::vec3(0.0f, 0.0f, at->degrees));
  if (auto* image = arrow->getComponent<platform::Image>()) image->setColor(color);
}

void UIEdgeArrows::onFrameTick(float) {
  m_shown = 0;
  if (const platform::Canvas* canvas = platform::Canvas::of(gameObject())) {
    m_canvasSize = canvas->size();
    m_scale = canvas->scaleFactor();
    m_viewport = canvas->viewport();
  }
  // showArrow divides by the scale, so without a positive one no target is processed and the loop
  // at the end hides all arrows.
  if (m_scale > 0.0f) {
    if (const CrystalBev* crystal = CrystalBev::Instance(); crystal && crystal->gameObject().activeInHierarchy()) {
      showArrow(glm::vec2(crystal->transform().position()), m_crystalColor);
    }
    if (const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance()) {
      // Levels 10, 20 and so on use the boss portal colour.
      const bool boss = checkpoint->CurrLevel() % 10 == 0;
      for (const auto& portal : checkpoint->portals()) {
        if (const PortalBev* bev = portal.get(); bev && bev->gameObject().activeInHierarchy()) {
          showArrow(glm::vec2(bev->transform().position()), boss ? m_bossPortalColor : m_portalColor);
        }
      }
    }
  }
  // Hides arrows left over from earlier ticks whose targets came into view or went inactive.
  for (std::size_t i = static_cast<std::size_t>(m_shown); i < m_listArrows.size(); ++i) {
    if (SceneObject* arrow = m_listArrows[i].get()) arrow->setActive(false);
  }
}

}  // namespace cg
