#pragma once
// Breaks an actor apart: on the render child of any actor that shatters, it shows the
// actor's fragment root and throws every fragment away from the point of the crash.
// The fragments' FadeOut components move and fade them; revival() flies them home.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace cg {

class Crasher : public platform::Component {
 public:
  /// Shows the fragments and sends each flying from `crashPos` (world x, y). `bCache` has
  /// no effect.
  void Crash(const glm::vec2& crashPos, bool bCache);
  /// Every fragment flies back to where the template put it.
  void revival();

  /// How hard the fragments are thrown (template field).
  float forceMultiply = 18.0f;
  glm::vec2 m_crashPos{0.0f};

 private:
  platform::SceneObject* fragmentRoot() const;
};

}  // namespace cg
