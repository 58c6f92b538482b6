/*
 * Turns the object's starting height into a single sorting order shared by its whole sprite tree.
 */
#include "actors/MapLayerOrderInit.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <vector>

namespace cg {

// Height 1.239 gives -123 and height -0.5 gives 50.
int MapLayerOrderInit::orderForHeight(float y) {
  return static_cast<int>(-100.0f * y);  // the cast truncates toward zero
}

void MapLayerOrderInit::onStart() {
  const int order = orderForHeight(transform().position().y);
  std::vector<platform::SpriteRenderer*> sprites;
  gameObject().getComponentsInChildren(sprites, true);
  for (platform::SpriteRenderer* sprite : sprites) sprite->setSortingOrder(order);
}

}  // namespace cg
