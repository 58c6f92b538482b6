#pragma once
// Sits on an actor's render child and names its anchor points: where a gun's muzzle
// and muzzle flash are and where the health bar floats.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <string_view>
#include <vector>

namespace cg::platform {
class AnimationPlayer;
}

namespace cg {

class RoleRender : public platform::Component {
 public:
  enum class PosTypeEnum : int { NONE = 0, GUN_MUZZLE = 1, GUN_MUZZLE_EFFECT = 2, HUD_POS = 3 };

  struct PosInfo {
    PosTypeEnum m_posTypeEnum = PosTypeEnum::NONE;
    platform::Ref<platform::SceneObject> m_posGameObj;
  };

  /// World position (x, y) of the anchor for `t`, or of the render child itself when
  /// there is no such anchor.
  glm::vec2 getPosByEnum(PosTypeEnum t);
  /// The anchor for `t`, or nullptr.
  platform::SceneObject* getGameObjByEnum(PosTypeEnum t);
  /// World position of the health-bar anchor. Every template that gets a health bar
  /// carries one; without it the error is logged and the render child's position used.
  glm::vec3 getHudPOs();
  /// Plays the animation state `key` on the first animation player of the render object
  /// or of a child that has it. A child shown only for its animation (a hidden aura) is
  /// shown for the play and hidden when it ends. Without such a state nothing happens:
  /// every shot asks for "gun_flash_ani", and most looks have none.
  void playAniByKey(std::string_view key);

  /// Set on the template: pairs of anchor kind and anchor object.
  std::vector<PosInfo> m_listPosInfo;
  /// Built from the list on creation; a later pair with the same kind replaces an earlier one.
  std::array<platform::Ref<platform::SceneObject>, 4> m_dicPosInfo;

 protected:
  void onCreate() override;

 private:
  void buildDic();
  bool m_bDicBuilt = false;
  /// Reused by playAniByKey, which runs on every shot.
  std::vector<platform::AnimationPlayer*> m_listAnimations;
};

}  // namespace cg
