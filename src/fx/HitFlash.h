#pragma once
// The short white flash of an actor that is hit. An actor's art can flash when its
// sprite has a white twin "<sprite>_flash" in the same atlas: for a moment the actor's
// renderer draws the twin, then its own sprite again. Art without a twin never flashes.
// The component is added to the actor's render object at its first hit and kept (pooled
// mobs keep theirs); it ticks only while a flash runs.

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace cg::platform {
class SpriteRenderer;
}

namespace cg {

class HitFlash : public platform::Component {
 public:
  /// Game seconds a flash lasts.
  static constexpr float c_flashSeconds = 0.08f;

  /// Flashes the actor drawn by the sprite renderer on `render`, when flashes are on
  /// and its art can flash; a flash under way starts again.
  static void flash(platform::SceneObject& render);

  bool flashing() const { return m_left > 0.0f; }
  /// The actor's art has a white twin (known after its first hit).
  bool canFlash() const { return static_cast<bool>(m_flash); }

 protected:
  void onFrameTick(float deltaTime) override;
  /// A pooled actor put away mid-flash comes back with its own sprite.
  void onDisable() override { restore(); }

 private:
  void start();
  void restore();
  /// Finds the twin of the renderer's sprite when that sprite is new to this flash.
  void resolve(platform::SpriteRenderer& renderer);

  platform::Ref<platform::SpriteRenderer> m_renderer;
  platform::SpriteRef m_normal;
  platform::SpriteRef m_flash;
  float m_left = 0.0f;
};

}  // namespace cg
