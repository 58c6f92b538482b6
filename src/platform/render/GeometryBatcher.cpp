#include "platform/render/GeometryBatcher.h"

#include <glm/common.hpp>

#include <algorithm>

namespace cg::platform {

SDL_Color GeometryBatcher::toColor(const glm::vec4& color) {
  // Most sprites are drawn untinted.
  if (color == glm::vec4(1.0f)) return SDL_Color{255, 255, 255, 255};
  const auto channel = [](float v) { return static_cast<Uint8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

namespace {

// Room for `n` more elements after the `used` ones. The buffer only grows: its size is the
// most a pass has needed, so later passes write into it without growing or clearing it.
template <typename T>
T* appendRoom(std::vector<T>& buffer, std::size_t& used, std::size_t n) {
  if (used + n > buffer.size()) buffer.resize(std::max(used + n, buffer.size() * 2));
  T* room = buffer.data() + used;
  used += n;
  return room;
}

}  // namespace

GeometryBatcher::Batch& GeometryBatcher::batchFor(TextureHandle* texture) {
  if (m_batches.empty() || m_batches.back().texture != texture) {
    m_batches.push_back(
        Batch{texture, static_cast<int>(m_vertexCount), 0, static_cast<int>(m_indexCount), 0});
  }
  return m_batches.back();
}

void GeometryBatcher::addQuad(TextureHandle* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                              SDL_Color color) {
  Batch& batch = batchFor(texture);
  const int base = batch.vertexCount;
  SDL_Vertex* vertex = appendRoom(m_vertices, m_vertexCount, 4);
  for (int i = 0; i < 4; ++i) vertex[i] = SDL_Vertex{{corners[i].x, corners[i].y}, color, {uvs[i].x, uvs[i].y}};
  int* index = appendRoom(m_indices, m_indexCount, 6);
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) index[i] = base + quad[i];
  batch.vertexCount += 4;
  batch.indexCount += 6;
}

void GeometryBatcher::addMesh(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
  if (vertexCount < 0 || indexCount < 0) return;
  Batch& batch = batchFor(texture);
  const int base = batch.vertexCount;
  std::copy(vertices, vertices + vertexCount,
            appendRoom(m_vertices, m_vertexCount, static_cast<std::size_t>(vertexCount)));
  int* index = appendRoom(m_indices, m_indexCount, static_cast<std::size_t>(indexCount));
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
  m_vertexCount = 0;
  m_indexCount = 0;
  m_batches.clear();
  return calls;
}

}  // namespace cg::platform
