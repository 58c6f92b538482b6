#pragma once
// Collects the triangles of one pass and submits them with one draw call per run of
// consecutive items that share a texture (plain coloured shapes share "no texture").
// The buffers keep their capacity from frame to frame, so a steady scene allocates nothing.

#include "platform/render/RenderDevice.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace cg::platform {

class GeometryBatcher {
 public:
  /// A colour in 0..1 floats as the vertex colour SDL takes.
  static SDL_Color toColor(const glm::vec4& color);

  /// Adds a quad; corners and texture coordinates go bottom-left, bottom-right, top-right,
  /// top-left (in window pixels, top-left origin).
  void addQuad(TextureHandle* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], SDL_Color color);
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
  Batch& batchFor(TextureHandle* texture);

  std::vector<SDL_Vertex> m_vertices;  // the first m_vertexCount are this pass's
  std::vector<int> m_indices;          // the first m_indexCount are this pass's
  std::size_t m_vertexCount = 0;
  std::size_t m_indexCount = 0;
  std::vector<Batch> m_batches;
};

}  // namespace cg::platform
