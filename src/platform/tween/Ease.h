#pragma once
// Easing curves for tweens: progress in [0, 1] to eased progress. The curves come from
// tweeny; the tween runner keeps its own clock and only asks for the shape.

namespace cg::platform {

enum class Ease { LINEAR, IN_QUAD, OUT_QUAD, IN_OUT_QUAD };

/// Eased progress for linear progress `t` (clamped to [0, 1]); 0 maps to 0 and 1 to 1.
float applyEase(Ease ease, float t);

}  // namespace cg::platform
