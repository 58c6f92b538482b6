#include "platform/render/GeometryBatcher.h"

#include <glm/common.hpp>

namespace cg::platform {

SDL_Color GeometryBatcher::toColor(const glm::vec4& color) {
  // Most sprites are drawn untinted.
  if (color == glm::vec4(1.0f)) return SDL_Color{255, 255, 255, 255};
  const auto channel = [](float v) { return static_cast<Uint8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

GeometryBatcher::Batch& GeometryBatcher::batchFor(TextureHandle* texture) {
  if (m_batches.empty() || m_batches.back().texture != texture) {
    m_batches.push_back(Batch{texture, static_cast<int>(m_vertices.size()), 0, static_cast<int>(m_indices.size()), 0});
  }
  return m_batches.back();
}

void GeometryBatcher::addQuad(TextureHandle* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                              SDL_Color color) {
  Batch& batch = batchFor(texture);
  const int base = batch.vertexCount;
  // Grown once per quad rather than per element: thousands of sprites pass here a frame.
  const std::size_t firstVertex = m_vertices.size();
  m_vertices.resize(firstVertex + 4);
  SDL_Vertex* vertex = m_vertices.data() + firstVertex;
  for (int i = 0; i < 4; ++i) vertex[i] = SDL_Vertex{{corners[i].x, corners[i].y}, color, {uvs[i].x, uvs[i].y}};
  const std::size_t firstIndex = m_indices.size();
  m_indices.resize(firstIndex + 6);
  int* index = m_indices.data() + firstIndex;
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) index[i] = base + quad[i];
  batch.vertexCount += 4;
  batch.indexCount += 6;
}

void GeometryBatcher::addMesh(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
  Batch& batch = batchFor(texture);
  const int base = batch.vertexCount;
  m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
  for (int i = 0; i < indexCount; ++i) m_indices.push_back(base + indices[i]);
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
  m_vertices.clear();
  m_indices.clear();
  m_batches.clear();
  return calls;
}

}  // namespace cg::platform
