#include "ui/battle/UIBattle.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "config/MultiLanguage.h"
#include "core/HandlerCommand.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace cg {

void UIBattle::onCreate() {
  UIBevBase::onCreate();
  if (platform::SceneObject* touch = gameObject().find("TouchControls")) m_gbTouchControls = touch->ref();
  if (platform::SceneObject* status = gameObject().find("Status")) m_gbStatus = status->ref();
}

void UIBattle::doShow() {
  UIBevBase::doShow();
  const platform::Input* input = platform::Input::current();
  if (platform::SceneObject* touch = m_gbTouchControls.get()) touch->setActive(input && input->isTouch());
  m_lastGold = m_lastHp = m_lastMp = -1;
}

void UIBattle::doHide() {
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerEndMove();
  UIBevBase::doHide();
}

void UIBattle::onFrameTick(float) {
  HandlerPlayer* players = HandlerPlayer::Instance();
  PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  platform::SceneObject* status = m_gbStatus.get();
  if (!player || !status) return;
  using L = RoleData::AttrLevelType;
  using A = RoleData::AttrType;
  const int gold = player->getTally(PlayerBev::TallyType::GOLD);
  const int hp = player->getRoleAttrValue(L::CURR, A::HP);
  const int mp = player->getRoleAttrValue(L::CURR, A::MP);
  if (gold == m_lastGold && hp == m_lastHp && mp == m_lastMp) return;  // text only when it changes
  m_lastGold = gold, m_lastHp = hp, m_lastMp = mp;
  if (auto* label = status->getComponent<platform::TextLabel>()) {
    label->setText(platform::log::formatRuntime(MultiLanguage::LC(c_statusKey), hp,
                                                player->getRoleAttrValue(L::MAX, A::HP), mp,
                                                player->getRoleAttrValue(L::MAX, A::MP), gold));
  }
}

}  // namespace cg
