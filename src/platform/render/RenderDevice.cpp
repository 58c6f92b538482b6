/*
 * Stands in for a window by tracking sizes and, when capturing, copying submitted vertices for
 * later inspection.
 */
#include "platform/render/RenderDevice.h"

#include "platform/log/Log.h"

#include <glm/common.hpp>

#include <algorithm>

namespace cg::platform {

void HeadlessRenderDevice::setOutputSize(glm::ivec2 size) { m_size = glm::max(size, glm::ivec2(1, 1)); }

void HeadlessRenderDevice::upload(TextureHandle& texture, SDL_Surface* surface) {
  // A null surface leaves the recorded size as it was.
  if (surface) texture.size = {surface->w, surface->h};
}

void HeadlessRenderDevice::drawGeometry(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount, const int*,
                                        int) {
  // The vertices are copied because the batcher reuses its buffers after a flush; the indices are
  // not kept.
  if (m_bCapture)
    m_submissions.push_back(Submission{texture, std::vector<SDL_Vertex>(vertices, vertices + vertexCount)});
}

bool HeadlessRenderDevice::saveScreenshot(const std::filesystem::path& file) {
  log::error("cannot write the screenshot {0}: the headless back end draws nothing", file.string());
  return false;
}

}  // namespace cg::platform
