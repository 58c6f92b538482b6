#pragma once
// One placed prop as the props handler keeps it: its scene object and its cell. The
// object reads as none once destroyed; the cell stays taken until the handler lets it go.

#include "platform/scene/Ref.h"

#include <glm/vec2.hpp>

namespace cg {

namespace platform {
class SceneObject;
}

struct PlayerPropsInfo {
  platform::Ref<platform::SceneObject> m_gb;
  glm::ivec2 m_pos{0, 0};
};

}  // namespace cg
