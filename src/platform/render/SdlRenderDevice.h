#pragma once
// The window back end: an SDL window with an accelerated, vsynced renderer and render
// batching on. The window may be resized, made fullscreen and have more pixels than
// points (high density); the game draws into the canvas, the part of the drawable that
// keeps the canvas's aspect (CanvasFit), and the bars around it stay black. Its output
// size is the canvas's. Textures are made on first use (an atlas page: each of its SVGs rasterised
// at its sprite's pixel size into its rectangle) and freed when the device goes away.

#include "platform/render/CanvasFit.h"
#include "platform/render/RenderDevice.h"

#include <memory>
#include <string>
#include <unordered_set>

struct SDL_Window;

namespace cg::platform {

struct WindowSettings {
  std::string title;
  glm::ivec2 size{1280, 720};
  bool fullscreen = false;
  bool vsync = true;
  glm::vec2 canvasAspect{1920.0f, 1080.0f};  // the canvas keeps this shape in any window
};

class SdlRenderDevice final : public RenderDevice {
 public:
  /// Opens the window; none with `error` set when the video system or window fails.
  static std::unique_ptr<SdlRenderDevice> open(const WindowSettings& settings, std::string& error);
  ~SdlRenderDevice() override;

  bool headless() const override { return false; }
  glm::ivec2 outputSize() const override;
  void beginFrame(const glm::vec4& clearColor) override;
  bool prepare(TextureHandle& texture) override;
  void upload(TextureHandle& texture, SDL_Surface* surface) override;
  void drawGeometry(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override;
  bool saveScreenshot(const std::filesystem::path& file) override;
  void present() override;
  void forget(TextureHandle& texture) override;

  SDL_Window* window() const { return m_window; }
  /// Window size in screen coordinates (mouse coordinates), which may differ from the
  /// drawable size on high-density displays.
  glm::ivec2 windowSize() const;
  /// The whole drawable, in pixels, bars included.
  glm::ivec2 drawableSize() const;
  /// Where the canvas lies in the drawable now.
  CanvasFit canvasFit() const { return CanvasFit::of(drawableSize(), m_canvasAspect); }
  void setFullscreen(bool fullscreen);
  bool fullscreen() const;

  /// The pixels of an atlas page (RGBA32, owned by the caller): every piece rasterised at
  /// its place with its edge repeated into its gutter, transparent elsewhere. Needs no window.
  static SDL_Surface* rasterisePage(const TextureHandle& texture);

 private:
  SdlRenderDevice() = default;
  void track(TextureHandle& texture);

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  glm::vec2 m_canvasAspect{1920.0f, 1080.0f};
  std::unordered_set<TextureHandle*> m_loaded;  // freed before the renderer dies
  bool m_ownsVideo = false;
};

}  // namespace cg::platform
