#include "platform/render/Renderer.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <glm/common.hpp>

#include <algorithm>
#include <iterator>

namespace cg::platform {

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderDevice> device)
    : m_engine(engine), m_device(std::move(device)), m_previous(s_current) {
  if (!m_device) m_device = std::make_unique<HeadlessRenderDevice>();
  // Room for a full battle's sprites and the holes between two compactions, in both lists
  // (they swap at a merge): an effect that shows more sprites at once than any moment
  // before it does not grow them mid-battle.
  constexpr std::size_t kSpriteRoom = 4096;
  m_sprites.reserve(kSpriteRoom);
  m_mergeScratch.reserve(kSpriteRoom);
  s_current = this;
  m_renderHook = engine.renderHooks().add([this] { renderFrame(); });
}

Renderer::~Renderer() {
  // Components that outlive the renderer (a scene torn down later) must not call back.
  for (SpriteRenderer* sprite : m_sprites) {
    if (sprite) {
      sprite->m_renderer = nullptr;
      sprite->m_slot = -1;
    }
  }
  for (Camera* camera : m_cameras) camera->m_renderer = nullptr;
  m_renderHook.reset();
  if (s_current == this) s_current = m_previous;
}

Camera* Renderer::mainCamera() const { return m_cameras.empty() ? nullptr : m_cameras.front(); }

void Renderer::addCamera(Camera& camera) { m_cameras.push_back(&camera); }

void Renderer::removeCamera(Camera& camera) { std::erase(m_cameras, &camera); }

void Renderer::addSprite(SpriteRenderer& sprite) {
  sprite.m_slot = static_cast<int>(m_sprites.size());
  m_sprites.push_back(&sprite);
  m_bOrderDirty = true;
}

void Renderer::removeSprite(SpriteRenderer& sprite) {
  if (sprite.m_slot < 0 || static_cast<std::size_t>(sprite.m_slot) >= m_sprites.size()) return;
  m_sprites[static_cast<std::size_t>(sprite.m_slot)] = nullptr;
  m_firstHole = std::min(m_firstHole, static_cast<std::size_t>(sprite.m_slot));
  sprite.m_slot = -1;
  ++m_holes;
}

void Renderer::spriteOrderChanged() {
  m_bOrderDirty = true;
  m_bResortAll = true;
}

// Drops the holes; the sorted part of the list keeps its order and shrinks by its holes.
// Everything before the first hole stays where it is, slot numbers included.
void Renderer::compactSprites() {
  const std::size_t start = std::min(m_firstHole, m_sprites.size());
  std::size_t kept = start;
  std::size_t sortedKept = std::min(start, m_sortedCount);
  for (std::size_t i = start; i < m_sprites.size(); ++i) {
    SpriteRenderer* sprite = m_sprites[i];
    if (!sprite) continue;
    if (i < m_sortedCount) ++sortedKept;
    sprite->m_slot = static_cast<int>(kept);
    m_sprites[kept++] = sprite;
  }
  m_sprites.resize(kept);
  m_sortedCount = sortedKept;
  m_holes = 0;
  m_firstHole = kNoHole;
}

// Sprites that joined since the last sort sit after the sorted part. Pooled objects come
// and go every frame, so only they are sorted, then merged into the rest; a changed
// sorting order sorts everything again.
void Renderer::sortSprites() {
  const auto before = [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->m_sortingOrder != b->m_sortingOrder) return a->m_sortingOrder < b->m_sortingOrder;
    return a->m_sequence < b->m_sequence;
  };
  compactSprites();
  // The sprites before this place keep theirs, and their slot numbers.
  auto firstMoved = m_sprites.begin();
  if (!m_bResortAll) {
    const auto mid = m_sprites.begin() + static_cast<std::ptrdiff_t>(m_sortedCount);
    std::sort(mid, m_sprites.end(), before);
    firstMoved = mid;
    if (mid != m_sprites.begin() && mid != m_sprites.end() && before(*mid, *(mid - 1))) {
      // Only the sorted sprites that go after the first newcomer take part in the merge.
      // The scratch list keeps its capacity from frame to frame: a steady scene allocates
      // nothing.
      firstMoved = std::upper_bound(m_sprites.begin(), mid, *mid, before);
      m_mergeScratch.clear();
      std::merge(firstMoved, mid, mid, m_sprites.end(), std::back_inserter(m_mergeScratch), before);
      std::copy(m_mergeScratch.begin(), m_mergeScratch.end(), firstMoved);
    }
  } else {
    std::sort(m_sprites.begin(), m_sprites.end(), before);
  }
  m_bResortAll = false;
  m_bOrderDirty = false;
  m_sortedCount = m_sprites.size();
  for (auto it = firstMoved; it != m_sprites.end(); ++it) {
    (*it)->m_slot = static_cast<int>(it - m_sprites.begin());
  }
}

void Renderer::drawWorld(const Camera& camera) {
  // Holes only need compacting when they pile up; the walk skips them.
  if (m_bOrderDirty || m_holes > m_sprites.size() / 2) sortSprites();
  const glm::ivec2 viewport = m_device->outputSize();
  const glm::vec2 half = glm::vec2(viewport) * 0.5f;
  const float k = camera.pixelsPerUnit(viewport);
  const glm::vec3 eye = camera.transform().position();
  const bool headless = m_device->headless();
  // A back end that throws the vertices away gets the draw calls counted instead: a call
  // per run of consecutive sprites on one texture, as the batcher would submit them.
  const bool buildVertices = m_device->keepsGeometry();
  const TextureHandle* runTexture = nullptr;
  int countedCalls = 0;

  for (const SpriteRenderer* renderer : m_sprites) {
    if (!renderer) continue;
    const Sprite* sprite = renderer->m_sprite.get();
    if (!sprite || renderer->m_color.a <= 0.0f) continue;
    TextureHandle* texture = sprite->texture();
    if (!texture || texture->failed) continue;
    const glm::mat4& m = renderer->m_placement->worldMatrix();
    const glm::vec2 size = sprite->worldSize();
    const glm::vec2 lo = sprite->cornerOffset();
    // Sprite space to window pixels in one affine step: x' = origin + ax * x + ay * y.
    const glm::vec2 ax(m[0][0] * k, -m[0][1] * k);
    const glm::vec2 ay(m[1][0] * k, -m[1][1] * k);
    const glm::vec2 origin = glm::vec2((m[3][0] - eye.x) * k + half.x, half.y - (m[3][1] - eye.y) * k) + ax * lo.x +
                             ay * lo.y;
    const glm::vec2 sx = ax * size.x;
    const glm::vec2 sy = ay * size.y;
    const glm::vec2 corners[4] = {origin, origin + sx, origin + sx + sy, origin + sy};
    const glm::vec2 min = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
    const glm::vec2 max = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
    if (max.x < 0.0f || max.y < 0.0f || min.x > viewport.x || min.y > viewport.y) {
      ++m_stats.spritesCulled;
      continue;
    }
    if (!headless && !m_device->prepare(*texture)) continue;
    if (buildVertices) {
      m_batcher.addQuad(texture, corners, sprite->quadUVs().data(), GeometryBatcher::toColor(renderer->m_color));
    } else if (texture != runTexture) {
      runTexture = texture;
      ++countedCalls;
    }
    m_drawOrder.push_back(renderer);
    ++m_stats.spritesDrawn;
  }
  m_stats.worldDrawCalls = buildVertices ? m_batcher.flush(*m_device) : countedCalls;
}

void Renderer::renderFrame() {
  m_stats = RenderStats{};
  m_stats.spritesLive = static_cast<int>(m_sprites.size() - m_holes);
  m_drawOrder.clear();
  if (!m_device->wantsFrames()) {
    // The list still sheds the holes of pooled objects coming and going.
    if (m_holes > m_sprites.size() / 2) compactSprites();
    takeScreenshotIfDue();
    return;
  }
  const Camera* camera = mainCamera();
  m_device->beginFrame(camera ? camera->clearColor() : glm::vec4(0.106f, 0.133f, 0.173f, 1.0f));
  if (camera) drawWorld(*camera);
  m_overlay.run(*this);
  takeScreenshotIfDue();
  m_device->present();
}

void Renderer::takeScreenshotIfDue() {
  if (!m_bScreenshotPending || m_engine.clock().frameCount() < m_screenshotFrame) return;
  m_bScreenshotPending = false;
  m_screenshotResult = m_device->saveScreenshot(m_screenshotFile);
}

void Renderer::requestScreenshot(std::filesystem::path file, std::uint64_t frame) {
  m_screenshotFile = std::move(file);
  m_screenshotFrame = frame;
  m_bScreenshotPending = true;
  m_screenshotResult.reset();
}

}  // namespace cg::platform
