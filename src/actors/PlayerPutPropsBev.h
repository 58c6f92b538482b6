#pragma once
// The placement marker on the player between levels: a one-cell tile on the cell the
// player stands on, blue where the selected prop may be placed and red where the cell is
// taken; hidden when the player is outside the crystal's defence range.

#include "platform/scene/Component.h"

#include <glm/vec4.hpp>

#include <string_view>

namespace cg {

namespace platform {
class SpriteRenderer;
}

class PlayerPutPropsBev : public platform::Component {
 public:
  static constexpr std::string_view m_strTipRes = "Players/PlayerPutTip";
  /// The marker's tint where a prop may stand and where it may not (alpha 0.84).
  static constexpr glm::vec4 c_canPutColor{0.0f, 0.0f, 0.84f, 0.84f};
  static constexpr glm::vec4 c_cannotPutColor{0.84f, 0.0f, 0.0f, 0.84f};

  /// Shows the marker and follows the player every frame.
  void open();
  /// Hides the marker and stops following.
  void close();

  platform::SceneObject* marker() const { return m_gbSprite.get(); }

 protected:
  void onCreate() override;
  void onDestroy() override;
  void onFrameTick(float deltaTime) override;

 private:
  platform::Ref<platform::SceneObject> m_gbSprite;
  platform::Ref<platform::SpriteRenderer> m_spriteRenderer;
};

}  // namespace cg
