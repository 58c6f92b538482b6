/*
 * Keeps one marker object on the battle map and moves it to the cell that the props handler
 * reports for the player's position. The marker is made once at creation and reused; open and
 * close switch it and this component together. While enabled, each tick asks checkPos whether to
 * show the marker, where, and in which colour.
 */
#include "actors/PlayerPutPropsBev.h"

#include "actors/HandlerPlayerProps.h"
#include "core/base/BattleState.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"

namespace cg {

using platform::SceneObject;

void PlayerPutPropsBev::onCreate() {
  const BattleState* battle = BattleState::Instance();
  SceneObject* map = battle ? battle->getMapGameObj() : nullptr;
  if (map && map->scene()) {
    m_gbSprite = platform::TemplateLibrary::shared().instantiate(m_strTipRes, map, *map->scene());
  }
  if (SceneObject* tip = m_gbSprite.get()) m_spriteRenderer = tip->getComponent<platform::SpriteRenderer>();
  // Starts hidden and disabled, so nothing follows the player until open is called.
  close();
}

void PlayerPutPropsBev::onDestroy() {
  // The marker's parent is the map, not the player, so it would outlive this component if it were
  // not destroyed here.
  if (SceneObject* tip = m_gbSprite.get()) tip->destroy();
}

void PlayerPutPropsBev::open() {
  if (SceneObject* tip = m_gbSprite.get()) tip->setActive(true);
  setEnabled(true);
}

void PlayerPutPropsBev::close() {
  if (SceneObject* tip = m_gbSprite.get()) tip->setActive(false);
  setEnabled(false);
}

void PlayerPutPropsBev::onFrameTick(float) {
  SceneObject* tip = m_gbSprite.get();
  const HandlerPlayerProps* props = HandlerPlayerProps::Instance();
  if (!tip || !props) return;
  const HandlerPlayerProps::PosCheck check = props->checkPos(glm::vec2(transform().position()));
  if (!check.bView) {
    // Only the marker is hidden. The component stays enabled, so the marker returns by itself once
    // checkPos allows it.
    tip->setActive(false);
    return;
  }
  tip->setActive(true);
  tip->transform().setPosition(glm::vec3(static_cast<float>(check.putPos.x), static_cast<float>(check.putPos.y), 0.0f));
  if (platform::SpriteRenderer* sprite = m_spriteRenderer.get()) {
    sprite->setColor(check.canPut ? c_canPutColor : c_cannotPutColor);
  }
}

}  // namespace cg
