#pragma once
// The back end the renderer draws through, chosen at start-up: the SDL window back end,
// or the headless one, which keeps every piece of state, knows its output size and
// draws nothing (tests, soak and balance runs; never needs a display).
//
// Geometry is submitted in window pixels, origin at the top-left corner.

#include "platform/render/Sprite.h"

#include <SDL_render.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <filesystem>
#include <vector>

namespace cg::platform {

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  virtual bool headless() const = 0;
  /// False when nothing looks at the frames: the renderer then does no drawing work at
  /// all (no culling, vertices, batches or UI passes) and only counts the live sprites.
  virtual bool wantsFrames() const { return true; }
  /// False when the back end throws the geometry away unseen: the renderer then culls,
  /// orders and counts the draw calls as it would for a window but builds no vertices.
  virtual bool keepsGeometry() const { return true; }
  /// Drawable size in pixels.
  virtual glm::ivec2 outputSize() const = 0;

  virtual void beginFrame(const glm::vec4& clearColor) = 0;
  /// Makes sure a sprite texture exists; false when it cannot be drawn (headless, or the
  /// image failed to load: logged once, naming the file).
  virtual bool prepare(TextureHandle& texture) = 0;
  /// Replaces the pixels of a run-time texture (text). Headless: records the size only.
  virtual void upload(TextureHandle& texture, SDL_Surface* surface) = 0;
  /// Draws indexed triangles, textured by `texture` or plain coloured when it is none.
  virtual void drawGeometry(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) = 0;
  /// Writes what was drawn this frame as a PNG; call before `present`.
  virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
  virtual void present() = 0;
  /// A texture made by this device is being destroyed.
  virtual void forget(TextureHandle&) {}
};

/// Draws nothing; its output size can be set (a test of a 1280 x 720 window). By default
/// the renderer still walks every frame for it as for a window (tests and benchmarks
/// look at the counts and the order), without building the world's vertices;
/// `setBuildsFrames(false)` spares all of that when no one looks (the game's headless
/// runs). On request it keeps the geometry submitted in the current frame, for tests to
/// look at: the renderer then builds every vertex as for a window.
class HeadlessRenderDevice final : public RenderDevice {
 public:
  struct Submission {
    TextureHandle* texture;
    std::vector<SDL_Vertex> vertices;
  };

  explicit HeadlessRenderDevice(glm::ivec2 size = {1920, 1080}) : m_size(size) {}

  bool headless() const override { return true; }
  bool wantsFrames() const override { return m_bBuildsFrames || m_bCapture; }
  bool keepsGeometry() const override { return m_bCapture; }
  void setBuildsFrames(bool builds) { m_bBuildsFrames = builds; }
  glm::ivec2 outputSize() const override { return m_size; }
  void setOutputSize(glm::ivec2 size);

  void beginFrame(const glm::vec4&) override { m_submissions.clear(); }
  bool prepare(TextureHandle&) override { return false; }
  void upload(TextureHandle& texture, SDL_Surface* surface) override;
  void drawGeometry(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount, const int*, int) override;
  bool saveScreenshot(const std::filesystem::path& file) override;
  void present() override {}

  void setCapture(bool capture) { m_bCapture = capture; }
  /// The draw calls of the frame being drawn (or last drawn), when capturing.
  const std::vector<Submission>& submissions() const { return m_submissions; }

 private:
  glm::ivec2 m_size;
  bool m_bBuildsFrames = true;
  bool m_bCapture = false;
  std::vector<Submission> m_submissions;
};

}  // namespace cg::platform
