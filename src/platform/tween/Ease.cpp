#include "platform/tween/Ease.h"

// tweeny's headers use fixed-width integers without including <cstdint> themselves.
// clang-format off
#include <cstdint>
#include <tweeny/tweeny.h>
// clang-format on

namespace cg::platform {

float applyEase(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::LINEAR:
      return tweeny::easing::linear.run(t, 0.0f, 1.0f);
    case Ease::IN_QUAD:
      return tweeny::easing::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OUT_QUAD:
      return tweeny::easing::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::IN_OUT_QUAD:
      return tweeny::easing::quadraticInOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

}  // namespace cg::platform
