/*
 * Turns an offer of buffs into clickable cards and applies the one picked. refreshBuffData stores
 * the offer and fills the cards by position, so the index a card's listener captured in onCreate
 * is also the index into the offer. A click uses up that offer, then calls doHide, which switches
 * the HUD out of battle mode. refreshBuffData has to run again before another click counts.
 */
#include "ui/battle/UIBuff.h"

#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "config/BuffConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIBattle.h"

#include <array>

namespace cg {

using platform::SceneObject;

namespace {

constexpr std::array<glm::vec4, BuffType::maxLevel> c_levelColors = {
    glm::vec4(0.0f, 0.8f, 0.0f, 1.0f), glm::vec4(0.0f, 0.6666667f, 1.0f, 1.0f), glm::vec4(0.8f, 0.0f, 0.8f, 1.0f),
    glm::vec4(1.0f, 0.53333336f, 0.0f, 1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)};

// Gives null for a missing child as well as for a child without a T, so a card with fewer children
// just leaves those parts unfilled.
template <typename T>
T* childComponent(SceneObject& card, std::size_t index) {
  return index < card.childCount() ? card.child(index)->getComponent<T>() : nullptr;
}

}  // namespace

// Level 1 maps to index 0 and level 3 to index 2. Levels outside the table give null, and the card
// then keeps the colour it had.
const glm::vec4* UIBuff::levelColor(int level) {
  return level >= 1 && level <= BuffType::maxLevel ? &c_levelColors[static_cast<std::size_t>(level - 1)] : nullptr;
}

void UIBuff::onCreate() {
  UIBevBase::onCreate();
  for (std::size_t i = 0; i < m_listBtnBuffs.size(); ++i) {
    if (platform::Button* button = m_listBtnBuffs[i].get()) {
      m_listTokens.push_back(button->addClickListener([this, i] { onBtnBuffClick(i); }));
    }
  }
}

void UIBuff::refreshBuffData(const std::vector<const BuffType*>& buffTypes) {
  m_buffTypes = buffTypes;
  UIMgr* ui = UIMgr::Instance();
  for (std::size_t i = 0; i < m_listBtnBuffs.size(); ++i) {
    platform::Button* button = m_listBtnBuffs[i].get();
    if (!button) continue;
    SceneObject& card = button->gameObject();
    // A null entry inside the offer hides its card just as a position past the end does.
    const BuffType* buff = i < buffTypes.size() ? buffTypes[i] : nullptr;
    card.setActive(buff != nullptr);
    if (!buff) continue;
    if (auto* des = childComponent<platform::TextLabel>(card, 0)) des->setText(MultiLanguage::LC(buff->m_des));
    if (auto* kind = childComponent<platform::TextLabel>(card, 1)) {
      kind->setText(
          MultiLanguage::LC(buff->m_level == 1 ? LocalisedKey::BuffNewAbility : LocalisedKey::BuffAbilityImprovement));
    }
    if (auto* name = childComponent<platform::TextLabel>(card, 2)) name->setText(MultiLanguage::LC(buff->m_name));
    if (auto* icon = childComponent<platform::Image>(card, 3); icon && ui) icon->setSprite(ui->getSprite(buff->m_icon));
    if (const glm::vec4* color = levelColor(buff->m_level)) {
      if (auto* image = card.getComponent<platform::Image>()) image->setColor(*color);
    }
  }
}

void UIBuff::onBtnBuffClick(std::size_t index) {
  if (index >= m_buffTypes.size() || !m_buffTypes[index]) return;
  const BuffType& buff = *m_buffTypes[index];
  if (HandlerPlayer* players = HandlerPlayer::Instance()) {
    // The old level is removed before the new one is added: picking id 12 at level 2 removes id
    // 11. Level 1 has nothing below it, and its id − 1 could belong to another line.
    const int self = players->selfUserId();
    // The levels of one line have consecutive ids: the new level replaces the one below.
    if (buff.m_level > 1) players->removeBuff(self, buff.m_id - 1);
    players->addBuff(self, buff.m_id);
  }
  // Emptied before hiding, so a second click on a card fails the bounds check and cannot grant
  // another buff.
  m_buffTypes.clear();
  doHide();
}

void UIBuff::doHide() {
  UIBevBase::doHide();
  if (UIBattle* hud = UIBattle::Instance()) hud->setUIMode(false);
  if (HandlerPlayerProps* props = HandlerPlayerProps::Instance()) props->openPutTip();
}

}  // namespace cg
