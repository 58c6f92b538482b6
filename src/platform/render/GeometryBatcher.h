#pragma once
// Collects the triangles of one pass and submits them with one draw call per run of
// consecutive items that share a texture (plain coloured shapes share "no texture").
// The buffers keep their capacity from frame to frame, so a steady scene allocates nothing.

#include "platform/render/RenderDevice.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cg::platform {

class GeometryBatcher {
 public:
  /// A colour in 0..1 floats as the vertex colour SDL takes.
  static SDL_Color toColor(const glm::vec4& color);

  /// Adds a quad; corners and texture coordinates go bottom-left, bottom-right, top-right,
  /// top-left (in window pixels, top-left origin).
  /// Inline: every sprite of every frame passes here.
  void addQuad(TextureHandle* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], SDL_Color color) {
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
  /// Adds a mesh whose indices count from its own first vertex.
  void addMesh(TextureHandle* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

  /// Submits everything to `device` and empties the batcher. Returns the draw calls made.
  int flush(RenderDevice& device);

  std::size_t pendingBatches() const { return m_batches.size(); }

 private:
  struct Batch {
    TextureHandle* texture;
    int firstVertex;
    int vertexCount;
    int firstIndex;
    int indexCount;
  };
  Batch& batchFor(TextureHandle* texture) {
    if (m_batches.empty() || m_batches.back().texture != texture) {
      m_batches.push_back(Batch{texture, static_cast<int>(m_vertexCount), 0, static_cast<int>(m_indexCount), 0});
    }
    return m_batches.back();
  }
  /// Room for `n` more elements after the `used` ones. The buffer only grows: its size is
  /// the most a pass has needed, so later passes write into it without growing or clearing.
  template <typename T>
  static T* appendRoom(std::vector<T>& buffer, std::size_t& used, std::size_t n) {
    if (used + n > buffer.size()) buffer.resize(std::max(used + n, buffer.size() * 2));
    T* room = buffer.data() + used;
    used += n;
    return room;
  }

  std::vector<SDL_Vertex> m_vertices;  // the first m_vertexCount are this pass's
  std::vector<int> m_indices;          // the first m_indexCount are this pass's
  std::size_t m_vertexCount = 0;
  std::size_t m_indexCount = 0;
  std::vector<Batch> m_batches;
};

}  // namespace cg::platform
