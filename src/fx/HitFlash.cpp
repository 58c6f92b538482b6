/*
 * Swaps a renderer's sprite for its white twin and puts the old one back a moment later. `flash`
 * finds or adds the component, `start` has `resolve` look up the twin and sets the countdown, and
 * `onFrameTick` runs it down, restores the sprite and switches the component off.
 */
#include "fx/HitFlash.h"

#include "fx/FeedbackSettings.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <string>

namespace cg {

using platform::SpriteRenderer;

void HitFlash::flash(platform::SceneObject& render) {
  if (!FeedbackSettings::hitFlash()) return;
  auto* renderer = render.getComponent<SpriteRenderer>();
  if (!renderer || !renderer->sprite()) return;
  auto* flash = render.getComponent<HitFlash>();
  if (!flash) {
    flash = render.addComponent<HitFlash>();
    flash->m_renderer = platform::Ref<SpriteRenderer>(renderer);
  }
  flash->start();
}

void HitFlash::resolve(SpriteRenderer& renderer) {
  const platform::SpriteRef& current = renderer.sprite();
  // The twin counts as known too. On a second hit mid-flash the renderer shows `m_flash`; taking
  // that for the normal sprite would lose the sprite to go back to.
  if (current == m_normal || (m_flash && current == m_flash)) return;
  m_normal = current;
  // Dropped before the early return, so new art without a twin cannot flash with the old art's
  // one.
  m_flash.reset();
  std::string atlas, sprite;
  if (!current || !platform::SpriteLibrary::parseReference(current->name(), atlas, sprite)) return;
  // Asked of the atlas itself: a sprite without a twin is no fault to log.
  if (const auto found = platform::SpriteLibrary::shared().atlas(atlas)) m_flash = found->sprite(sprite + "_flash");
}

void HitFlash::start() {
  SpriteRenderer* renderer = m_renderer.get();
  if (!renderer) return;
  resolve(*renderer);
  if (!m_flash) return;
  renderer->setSprite(m_flash);
  m_left = c_flashSeconds;
  setEnabled(true);
}

void HitFlash::restore() {
  m_left = 0.0f;
  SpriteRenderer* renderer = m_renderer.get();
  // Only the flash is undone: a sprite someone set meanwhile stays.
  if (renderer && m_flash && renderer->sprite() == m_flash) renderer->setSprite(m_normal);
}

void HitFlash::onFrameTick(float deltaTime) {
  m_left -= deltaTime;
  if (m_left > 0.0f) return;
  restore();
  setEnabled(false);
}

}  // namespace cg
