/*
 * Draws a rectangle either as one textured quad or, without a sprite, as a plain quad or rounded
 * mesh. draw() picks the path and drops invisible images early; both paths cut the area to the
 * fill amount in local space, then map each point to the screen and hand the result to the
 * batcher. Since points are transformed one by one, rotation and scale need no special handling.
 */
#include "platform/ui/Image.h"

#include "platform/scene/SceneObject.h"

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace cg::platform {
namespace {

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

constexpr int kCornerSegments = 6;

}  // namespace

void Image::setFillAmount(float amount) { m_fillAmount = glm::clamp(amount, 0.0f, 1.0f); }

void Image::setNativeSize() {
  if (!m_sprite) return;
  if (auto* layout = getComponent<RectLayout>()) layout->setSize(glm::vec2(m_sprite->pixelSize()));
}

void Image::draw(UIDrawContext& context, const glm::mat3& toScreen, const UIRect& rect) {
  const glm::vec4 color = drawColor();
  if (color.a <= 0.0f || m_fillAmount <= 0.0f) return;
  if (!m_sprite) {
    drawRounded(context, toScreen, rect);
    return;
  }
  TextureHandle* texture = m_sprite->texture();
  if (!texture || texture->failed) return;
  // A headless device skips preparation but still batches the quad, so the geometry path runs
  // there as well.
  if (!context.device.headless() && !context.device.prepare(*texture)) return;
  UIRect area = rect;
  // The size checks also keep the ratios below from dividing by zero.
  if (m_bPreserveAspect && m_sprite->pixelSize().x > 0 && m_sprite->pixelSize().y > 0) {
    const glm::vec2 spriteSize(m_sprite->pixelSize());
    const glm::vec2 size = area.size();
    // The smaller ratio makes the whole sprite fit: 100 x 50 in a 200 x 200 rectangle gives k =
    // min(2, 4) = 2, so 200 x 100, centred with 50 units free above and below.
    const float k = std::min(size.x / spriteSize.x, size.y / spriteSize.y);
    const glm::vec2 fitted = spriteSize * k;
    area.min = area.center() - fitted * 0.5f;
    area.max = area.min + fitted;
  }
  // The right edge and the right-hand u shrink together, so the sprite is cropped, not squeezed:
  // at fill 0.25 a 200-unit width draws 50 units with u from 0 to 0.25. The fill applies to the
  // fitted area, not to the full rectangle.
  const float right = area.min.x + (area.max.x - area.min.x) * m_fillAmount;
  const glm::vec2 corners[4] = {apply(toScreen, {area.min.x, area.min.y}), apply(toScreen, {right, area.min.y}),
                                apply(toScreen, {right, area.max.y}), apply(toScreen, {area.min.x, area.max.y})};
  // v runs against y: the corners at min.y take v = 1 and those at max.y take v = 0.
  const glm::vec2 uvs[4] = {m_sprite->uv({0.0f, 1.0f}), m_sprite->uv({m_fillAmount, 1.0f}),
                            m_sprite->uv({m_fillAmount, 0.0f}), m_sprite->uv({0.0f, 0.0f})};
  context.batcher.addQuad(texture, corners, uvs, GeometryBatcher::toColor(color));
}

void Image::drawRounded(UIDrawContext& context, const glm::mat3& toScreen, const UIRect& rect) {
  UIRect area = rect;
  area.max.x = area.min.x + (area.max.x - area.min.x) * m_fillAmount;
  const glm::vec2 size = area.size();
  // Limited to half of each side after the fill is applied, so opposite arcs can't overlap: a bar
  // filled to a width of 10 gets a radius of at most 5.
  const float radius = std::min({m_cornerRadius, size.x * 0.5f, size.y * 0.5f});
  const SDL_Color color = GeometryBatcher::toColor(drawColor());
  if (radius < 0.5f) {
    const glm::vec2 corners[4] = {apply(toScreen, area.min), apply(toScreen, {area.max.x, area.min.y}),
                                  apply(toScreen, area.max), apply(toScreen, {area.min.x, area.max.y})};
    const glm::vec2 uvs[4] = {};
    context.batcher.addQuad(nullptr, corners, uvs, color);
    return;
  }
  // A fan around the centre through the four corner arcs.
  constexpr int kRim = 4 * (kCornerSegments + 1);
  // Each corner has 6 segments and so 7 points, which makes 28 rim points, 29 vertices with the
  // centre and 84 indices.
  SDL_Vertex vertices[kRim + 1];
  int indices[kRim * 3];
  // The order must follow the arc angles: corner 0 sweeps -90 to 0 degrees at max x, min y, and
  // each next one starts 90 degrees further on.
  const glm::vec2 centers[4] = {{area.max.x - radius, area.min.y + radius},
                                {area.max.x - radius, area.max.y - radius},
                                {area.min.x + radius, area.max.y - radius},
                                {area.min.x + radius, area.min.y + radius}};
  const glm::vec2 mid = apply(toScreen, area.center());
  vertices[0] = SDL_Vertex{{mid.x, mid.y}, color, {0.0f, 0.0f}};
  int n = 1;
  for (int corner = 0; corner < 4; ++corner) {
    const float start = glm::radians(-90.0f + 90.0f * static_cast<float>(corner));
    for (int i = 0; i <= kCornerSegments; ++i) {
      const float a = start + glm::radians(90.0f) * static_cast<float>(i) / kCornerSegments;
      const glm::vec2 p = apply(toScreen, centers[corner] + radius * glm::vec2(std::cos(a), std::sin(a)));
      vertices[n++] = SDL_Vertex{{p.x, p.y}, color, {0.0f, 0.0f}};
    }
  }
  for (int i = 0; i < kRim; ++i) {
    indices[i * 3] = 0;
    indices[i * 3 + 1] = 1 + i;
    // The modulo closes the fan: the last triangle, i = 27, joins vertex 28 back to vertex 1.
    indices[i * 3 + 2] = 1 + (i + 1) % kRim;
  }
  context.batcher.addMesh(nullptr, vertices, n, indices, kRim * 3);
}

}  // namespace cg::platform
