#pragma once
// Draws the frame on the engine's render hook: the world through the main camera
// (sprite renderers in sorting order, culled to the window), then the overlay passes
// (the UI canvas), then the optional screenshot, then present. Draws through the back
// end chosen at start-up; with the headless one every step runs except the SDL calls,
// so the draw order and the draw-call count stay observable (the world's vertices are
// only built when it keeps them for a test to look at), unless the back end wants no
// frames: then nothing is drawn and only the live sprites are counted.

#include "platform/render/GeometryBatcher.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/HookList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace cg::platform {

class Camera;
class Engine;
class SpriteRenderer;

struct RenderStats {
  int spritesLive = 0;  // enabled sprite renderers, drawn or not
  int spritesDrawn = 0;
  int spritesCulled = 0;
  int worldDrawCalls = 0;
  int overlayDrawCalls = 0;
  int drawCalls() const { return worldDrawCalls + overlayDrawCalls; }
};

class Renderer {
 public:
  Renderer(Engine& engine, std::unique_ptr<RenderDevice> device);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// The renderer of this process (the last one made and not yet destroyed), or none.
  static Renderer* current() { return s_current; }

  RenderDevice& device() { return *m_device; }
  glm::ivec2 outputSize() const { return m_device->outputSize(); }
  Engine& engine() { return m_engine; }
  Camera* mainCamera() const;

  /// Draws one frame (the engine's render hook calls it).
  void renderFrame();
  /// Passes drawn over the world, in order (the UI canvas draws here).
  HookList<Renderer&>& overlayHooks() { return m_overlay; }
  /// Overlay passes report the draw calls they made.
  void countOverlayDrawCalls(int calls) { m_stats.overlayDrawCalls += calls; }

  /// Writes a PNG of the window at the end of frame `frame` (before it is presented).
  void requestScreenshot(std::filesystem::path file, std::uint64_t frame);
  /// Whether the requested screenshot was written; none while it is still pending.
  std::optional<bool> screenshotResult() const { return m_screenshotResult; }

  /// Figures of the last frame drawn.
  const RenderStats& stats() const { return m_stats; }
  /// The sprite renderers drawn in the last frame, in drawing order.
  const std::vector<const SpriteRenderer*>& drawOrder() const { return m_drawOrder; }

  // Registration, called by the components themselves.
  void addSprite(SpriteRenderer& sprite);
  void removeSprite(SpriteRenderer& sprite);
  void spriteOrderChanged();
  void addCamera(Camera& camera);
  void removeCamera(Camera& camera);

 private:
  void sortSprites();
  void compactSprites();
  void drawWorld(const Camera& camera);
  void takeScreenshotIfDue();

  Engine& m_engine;
  std::unique_ptr<RenderDevice> m_device;
  HookList<>::Token m_renderHook;
  HookList<Renderer&> m_overlay;
  GeometryBatcher m_batcher;
  std::vector<SpriteRenderer*> m_sprites;  // null slots are holes left by removals
  std::vector<SpriteRenderer*> m_mergeScratch;
  std::size_t m_sortedCount = 0;  // the front of m_sprites in drawing order; the rest joined since
  std::size_t m_holes = 0;
  static constexpr std::size_t kNoHole = static_cast<std::size_t>(-1);
  std::size_t m_firstHole = kNoHole;  // the lowest slot emptied since the last compaction
  bool m_bOrderDirty = false;
  bool m_bResortAll = false;
  std::vector<Camera*> m_cameras;
  std::vector<const SpriteRenderer*> m_drawOrder;
  RenderStats m_stats;
  std::filesystem::path m_screenshotFile;
  std::uint64_t m_screenshotFrame = 0;
  std::optional<bool> m_screenshotResult;
  bool m_bScreenshotPending = false;
  Renderer* m_previous = nullptr;
  static inline Renderer* s_current = nullptr;
};

}  // namespace cg::platform
