#include "platform/render/SdlRenderDevice.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cstddef>

namespace cg::platform {

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::open(const WindowSettings& settings, std::string& error) {
  std::unique_ptr<SdlRenderDevice> device(new SdlRenderDevice());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  device->m_ownsVideo = true;
  device->m_canvasAspect = settings.canvasAspect;
  // One draw call per run of equal textures is only possible with SDL's own batching.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const glm::ivec2 size = glm::max(settings.size, glm::ivec2(64, 64));
  device->m_window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!device->m_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
  if (settings.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  device->m_renderer = SDL_CreateRenderer(device->m_window, -1, rendererFlags);
  if (!device->m_renderer) {
    log::info("no accelerated renderer ({0}); using the software renderer", SDL_GetError());
    device->m_renderer = SDL_CreateRenderer(device->m_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!device->m_renderer) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(device->m_renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(device->m_renderer, &info);
  const glm::ivec2 out = device->drawableSize();
  log::info("window {0}x{1} ({2}x{3} pixels), renderer {4}", size.x, size.y, out.x, out.y, info.name ? info.name : "?");
  return device;
}

SdlRenderDevice::~SdlRenderDevice() {
  for (TextureHandle* texture : m_loaded) {
    if (texture->native) SDL_DestroyTexture(texture->native);
    texture->native = nullptr;
    texture->owner = nullptr;
  }
  m_loaded.clear();
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlRenderDevice::drawableSize() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return {1, 1};
  return {w, h};
}

glm::ivec2 SdlRenderDevice::outputSize() const { return canvasFit().size; }

glm::ivec2 SdlRenderDevice::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(m_window, &w, &h);
  return {w > 0 ? w : 1, h > 0 ? h : 1};
}

void SdlRenderDevice::setFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlRenderDevice::fullscreen() const {
  return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlRenderDevice::beginFrame(const glm::vec4& clearColor) {
  const auto channel = [](float v) { return static_cast<Uint8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  // The bars first (a clear covers the whole drawable), then the canvas, which every
  // draw of the frame is relative to. The fit is taken every frame: the window may have
  // been resized, made fullscreen or moved to a denser display since the last one.
  SDL_RenderSetViewport(m_renderer, nullptr);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  const CanvasFit fit = canvasFit();
  const SDL_Rect canvas{fit.origin.x, fit.origin.y, fit.size.x, fit.size.y};
  SDL_RenderSetViewport(m_renderer, &canvas);
  SDL_SetRenderDrawColor(m_renderer, channel(clearColor.r), channel(clearColor.g), channel(clearColor.b), 255);
  SDL_RenderFillRect(m_renderer, nullptr);
}

void SdlRenderDevice::track(TextureHandle& texture) {
  texture.owner = this;
  m_loaded.insert(&texture);
}

void SdlRenderDevice::forget(TextureHandle& texture) { m_loaded.erase(&texture); }

namespace {

/// An image file as pixels: SVGs rasterised at `size`, other formats at their own size.
SDL_Surface* loadImage(const std::string& file, glm::ivec2 size) {
  const bool svg = file.size() > 4 && SDL_strcasecmp(file.c_str() + file.size() - 4, ".svg") == 0;
  if (!svg) return IMG_Load(file.c_str());
  SDL_Surface* surface = nullptr;
  if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
    surface = IMG_LoadSizedSVG_RW(rw, size.x, size.y);
    SDL_RWclose(rw);
  }
  return surface;
}

/// `image` as RGBA32 pixels of exactly `size`. An image of another size (a bitmap, or an
/// SVG whose shape differs from the sprite's: SDL_image keeps its aspect) is stretched
/// with linear filtering, as drawing it into the sprite's quad used to do.
SDL_Surface* toPiece(SDL_Surface* image, glm::ivec2 size) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba || (rgba->w == size.x && rgba->h == size.y)) return rgba;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (scaled && SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) != 0) {
    SDL_FreeSurface(scaled);
    scaled = nullptr;
  }
  SDL_FreeSurface(rgba);
  return scaled;
}

/// Copies `piece` (RGBA32) into `page` at its place, repeating its edge pixels into the
/// gutter around it so that filtering at the sprite's edge sees the sprite's own pixels.
void blitWithGutter(const SDL_Surface& piece, SDL_Surface& page, glm::ivec2 at, int gutter) {
  const int w = piece.w, h = piece.h;
  for (int y = -gutter; y < h + gutter; ++y) {
    const int py = at.y + y;
    if (py < 0 || py >= page.h) continue;
    const auto* src = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(piece.pixels) + static_cast<std::ptrdiff_t>(std::clamp(y, 0, h - 1)) * piece.pitch);
    auto* dst =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(page.pixels) + static_cast<std::ptrdiff_t>(py) * page.pitch);
    for (int x = -gutter; x < w + gutter; ++x) {
      const int px = at.x + x;
      if (px >= 0 && px < page.w) dst[px] = src[std::clamp(x, 0, w - 1)];
    }
  }
}

}  // namespace

SDL_Surface* SdlRenderDevice::rasterisePage(const TextureHandle& texture) {
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, texture.size.x, texture.size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (!page) return nullptr;
  SDL_FillRect(page, nullptr, 0);  // transparent where no image lies
  for (const TexturePiece& piece : texture.pieces) {
    SDL_Surface* image = loadImage(piece.file, piece.size);
    SDL_Surface* pixels = image ? toPiece(image, piece.size) : nullptr;
    if (image) SDL_FreeSurface(image);
    if (!pixels) {
      // The other images of the page still show; this one draws as nothing.
      log::error("cannot load the image {0}: {1}", piece.file, IMG_GetError());
      continue;
    }
    SDL_LockSurface(pixels);
    blitWithGutter(*pixels, *page, piece.position, piece.gutter);
    SDL_UnlockSurface(pixels);
    SDL_FreeSurface(pixels);
  }
  return page;
}

bool SdlRenderDevice::prepare(TextureHandle& texture) {
  if (texture.native) return true;
  if (texture.failed || (texture.file.empty() && texture.pieces.empty())) return false;
  const std::string what = texture.pieces.empty() ? texture.file : "an atlas page";
  SDL_Surface* surface = texture.pieces.empty() ? loadImage(texture.file, texture.size) : rasterisePage(texture);
  if (!surface) {
    log::error("cannot load the image {0}: {1}", what, IMG_GetError());
    texture.failed = true;
    return false;
  }
  texture.native = SDL_CreateTextureFromSurface(m_renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture.native) {
    log::error("cannot create a texture for {0}: {1}", what, SDL_GetError());
    texture.failed = true;
    return false;
  }
  SDL_SetTextureBlendMode(texture.native, SDL_BLENDMODE_BLEND);
  track(texture);
  return true;
}

void SdlRenderDevice::upload(TextureHandle& texture, SDL_Surface* surface) {
  if (texture.native) {
    SDL_DestroyTexture(texture.native);
    texture.native = nullptr;
  }
  if (!surface) return;
  texture.size = {surface->w, surface->h};
  texture.native = SDL_CreateTextureFromSurface(m_renderer, surface);
  if (!texture.native) {
    log::error("cannot create a text texture: {0}", SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(texture.native, SDL_BLENDMODE_BLEND);
  track(texture);
}

void SdlRenderDevice::drawGeometry(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
  SDL_Texture* native = texture ? texture->native : nullptr;
  if (texture && !native) return;
  SDL_RenderGeometry(m_renderer, native, vertices, vertexCount, indices, indexCount);
}

bool SdlRenderDevice::saveScreenshot(const std::filesystem::path& file) {
  // The whole window, bars included: read with no viewport, then put the canvas back.
  SDL_Rect canvas{};
  SDL_RenderGetViewport(m_renderer, &canvas);
  SDL_RenderSetViewport(m_renderer, nullptr);
  struct RestoreViewport {
    SDL_Renderer* renderer;
    SDL_Rect rect;
    ~RestoreViewport() { SDL_RenderSetViewport(renderer, &rect); }
  } restore{m_renderer, canvas};
  const glm::ivec2 size = drawableSize();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    log::error("cannot write the screenshot {0}: {1}", file.string(), SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
  if (ok) ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!ok) log::error("cannot write the screenshot {0}: {1}", file.string(), SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

void SdlRenderDevice::present() { SDL_RenderPresent(m_renderer); }

}  // namespace cg::platform
