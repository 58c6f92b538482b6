/*
 * Gathers triangles into shared vertex and index buffers, starting a new batch when the texture
 * changes, until flush draws the batches in the order they were added. That order is kept, so
 * returning to an earlier texture costs another draw call.
 */
#include "platform/render/GeometryBatcher.h"

#include <glm/common.hpp>

#include <algorithm>

namespace cg::platform {

SDL_Color GeometryBatcher::toColor(const glm::vec4& color) {
  // Most sprites are drawn untinted.
  if (color == glm::vec4(1.0f)) return SDL_Color{255, 255, 255, 255};
  // Adding 0.5 rounds to nearest: 0.5 becomes 128, not 127.
  const auto channel = [](float v) { return static_cast<Uint8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void GeometryBatcher::addMesh(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
  if (vertexCount < 0 || indexCount < 0) return;
  Batch& batch = batchFor(texture);
  const int base = batch.vertexCount;
  std::copy(vertices, vertices + vertexCount,
            appendRoom(m_vertices, m_vertexCount, static_cast<std::size_t>(vertexCount)));
  int* index = appendRoom(m_indices, m_indexCount, static_cast<std::size_t>(indexCount));
  // Indices count from the batch's first vertex: after one quad, a mesh's index 0 becomes 4.
  for (int i = 0; i < indexCount; ++i) index[i] = base + indices[i];
  batch.vertexCount += vertexCount;
  batch.indexCount += indexCount;
}

int GeometryBatcher::flush(RenderDevice& device) {
  int calls = 0;
  for (const Batch& batch : m_batches) {
    if (batch.indexCount == 0) continue;
    device.drawGeometry(batch.texture, m_vertices.data() + batch.firstVertex, batch.vertexCount,
                        m_indices.data() + batch.firstIndex, batch.indexCount);
    ++calls;
  }
  // Only the counts reset; the buffers keep their size for appendRoom to reuse.
  m_vertexCount = 0;
  m_indexCount = 0;
  m_batches.clear();
  return calls;
}

}  // namespace cg::platform
