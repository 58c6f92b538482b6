/*
 * Lets the player browse attached skills and buy levels, with AttachSkillShop deciding what is on
 * offer and CacheData keeping the choice. The tiles are built once on creation; after that, a
 * click, a purchase, a language change or a new showing only refreshes what they and the info area
 * display. Selection runs through onSkillSelect, which recolours the tiles and then calls
 * refreshInfo, the place where an owned skill is saved as the choice. The main menu is told of
 * spent crystals and of the final icon through UIStartSelect.
 */
#include "ui/battle/UIAttachSkill.h"

#include "config/AttachSkillConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "config/SkillConfig.h"
#include "core/HandlerMgr.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/battle/AttachSkillShop.h"
#include "ui/battle/UIStartSelect.h"
#include "ui/battle/WidgetCopy.h"

#include <string>

namespace cg {

namespace {

CacheData* cache() { return HandlerMgr::Instance() ? HandlerMgr::Instance()->cacheData() : nullptr; }

void setText(const platform::Ref<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* l = label.get()) l->setText(text);
}

/// The label of child `index` of `object`, or none.
platform::TextLabel* childLabel(platform::SceneObject& object, std::size_t index) {
  return index < object.childCount() ? object.child(index)->getComponent<platform::TextLabel>() : nullptr;
}

/// The skill record of level `level` (1 for the first), the first one below level 1.
const SkillType* skillOfLevel(const AttachSkillType& skill, int level) {
  // Levels count from 1 and the list from 0, so level 3 reads entry 2, while levels 0 and 1 both
  // read entry 0. An unowned skill at level 0 can thus still show its first level's icon and text.
  // A level beyond the list gives none.
  const std::size_t i = level > 1 ? static_cast<std::size_t>(level - 1) : 0;
  return i < skill.m_listSkillInfo.size() ? skill.m_listSkillInfo[i].m_skillType : nullptr;
}

}  // namespace

void UIAttachSkill::onCreate() {
  UIBevBase::onCreate();
  if (platform::Button* close = m_btnClose.get()) m_tokens.push_back(close->addClickListener([this] { doHide(); }));
  if (platform::Button* up = m_btnUpGrade.get()) {
    m_tokens.push_back(up->addClickListener([this] { onBtnUpGradeClick(); }));
  }
  buildList();
}

void UIAttachSkill::buildList() {
  platform::SceneObject* content = m_transContent.get();
  if (!content || content->childCount() == 0) {
    platform::log::error("UIAttachSkill: the skill list has no entry template");
    return;
  }
  // Child 0 is the pattern to copy and stays; with four children this destroys 3, 2 and 1. Going
  // downwards keeps the remaining indexes valid as children go.
  for (std::size_t i = content->childCount(); i-- > 1;) content->child(i)->destroy();
  platform::SceneObject& model = *content->child(0);
  model.setActive(false);
  const auto skills = AttachSkillConfig::Instance().getListAttachSkillType();
  const CacheData* data = cache();
  const int firstId = skills.empty() ? 0 : skills.front()->m_id;
  // The saved id falls back to the first configured skill, and to 0 when there are no skills at
  // all.
  const int selected = data ? data->getInt32(CacheKey::LAST_SELECT_ATTACH_SKILL_ID, firstId) : firstId;
  const auto* layout = model.getComponent<platform::RectLayout>();
  // The tiles are centred on the template's place, one spacing apart.
  const float first = -0.5f * m_entrySpacing * static_cast<float>(skills.empty() ? 0 : skills.size() - 1);
  // With three skills and a spacing of 240, first is -240 and the tiles sit at -240, 0 and 240
  // from the template's place.
  for (std::size_t i = 0; i < skills.size(); ++i) {
    platform::SceneObject* tile = copyImageWidget(model, *content);
    if (auto* rect = tile->getComponent<platform::RectLayout>(); rect && layout) {
      rect->setAnchoredPosition(layout->anchoredPosition() +
                                glm::vec2(first + m_entrySpacing * static_cast<float>(i), 0.0f));
    }
    // Copied into the handler by value, since the click comes long after this loop has ended.
    const int id = skills[i]->m_id;
    m_tokens.push_back(tile->addComponent<platform::Button>()->addClickListener([this, id] { onSkillSelect(id); }));
    m_entries.push_back(Entry{id, tile->ref()});
  }
  refreshIcons();
  // The saved id may name a skill that is no longer configured, so it is used only if a tile was
  // made for it; otherwise the first tile is chosen.
  bool found = false;
  for (const Entry& e : m_entries) found = found || e.id == selected;
  if (found) {
    onSkillSelect(selected);
  } else if (!m_entries.empty()) {
    onSkillSelect(m_entries.front().id);
  }
}

void UIAttachSkill::refreshIcons() {
  CacheData* data = cache();
  UIMgr* ui = UIMgr::Instance();
  if (!data || !ui) return;
  const AttachSkillShop shop(*data);
  for (const Entry& e : m_entries) {
    platform::SceneObject* tile = e.tile.get();
    const AttachSkillType* skill = AttachSkillConfig::Instance().findAttachSkillType(e.id);
    if (!tile || !skill || tile->childCount() == 0) continue;
    if (auto* icon = tile->child(0)->getComponent<platform::Image>()) {
      // The icon follows the current level, which is why a purchase has to refresh the tiles and
      // not just the info area.
      if (const SkillType* s = skillOfLevel(*skill, shop.level(e.id))) icon->setSprite(ui->getSprite(s->m_icon));
    }
  }
}

void UIAttachSkill::onSkillSelect(int id) {
  m_selectAttachId = id;
  for (const Entry& e : m_entries) {
    if (platform::SceneObject* tile = e.tile.get()) {
      if (auto* image = tile->getComponent<platform::Image>()) image->setColor(e.id == id ? m_selectColor : m_normalColor);
    }
  }
  refreshInfo();
}

void UIAttachSkill::refreshInfo() {
  CacheData* data = cache();
  const AttachSkillType* skill = AttachSkillConfig::Instance().findAttachSkillType(m_selectAttachId);
  if (!data || !skill) return;
  const AttachSkillShop shop(*data);
  const int level = shop.level(m_selectAttachId);
  // Merely looking at an unowned skill must not make it the saved choice, so the id is written
  // only from level 1 up. Since buying ends in refreshInfo, a skill that has just been unlocked is
  // saved here too.
  if (level > 0) data->setInt32(CacheKey::LAST_SELECT_ATTACH_SKILL_ID, m_selectAttachId);
  if (const SkillType* s = skillOfLevel(*skill, level)) {
    setText(m_textName, MultiLanguage::LC(s->m_name));
    setText(m_textIntroduce, MultiLanguage::LC(s->m_des));
  }
  const AttachSkillShop::Offer offer = shop.offer(m_selectAttachId);
  platform::Button* button = m_btnUpGrade.get();
  // Set before the switch, because the MAX_LEVEL and NONE cases return early and would otherwise
  // leave the button as the previous skill had it.
  if (button) button->gameObject().setActive(buyable(offer));
  std::string caption;
  switch (offer) {
    case AttachSkillShop::Offer::MAX_LEVEL:
      setText(m_textLevel, MultiLanguage::LC(LocalisedKey::AttachSkillMaxLevel));
      return;
    case AttachSkillShop::Offer::UPGRADE:
      setText(m_textLevel,
              platform::log::formatRuntime(MultiLanguage::LC(LocalisedKey::AttachSkillLevelUp), level, level + 1));
      caption = MultiLanguage::LC(LocalisedKey::AttachSkillUpgrade);
      break;
    case AttachSkillShop::Offer::UNLOCK:
      setText(m_textLevel, MultiLanguage::LC(LocalisedKey::AttachSkillNotUnlocked));
      caption = MultiLanguage::LC(LocalisedKey::AttachSkillUnlock);
      break;
    case AttachSkillShop::Offer::NONE:
      setText(m_textLevel, "");
      return;
  }
  if (!button) return;
  // The button's labels are found by position: child 0 takes the caption and child 2 the price.
  // Reordering the children in the template puts the texts in the wrong place or drops them.
  if (platform::TextLabel* l = childLabel(button->gameObject(), 0)) l->setText(caption);
  const std::string price = std::to_string(shop.price(m_selectAttachId));
  if (platform::TextLabel* l = childLabel(button->gameObject(), 2)) l->setText(price);
  setText(m_textUpGradeCost, price);
}

void UIAttachSkill::onBtnUpGradeClick() {
  CacheData* data = cache();
  if (!data) return;
  AttachSkillShop shop(*data);
  // Asks the shop again at the click, so a press with nothing to buy stops here and does not reach
  // the message about missing crystals.
  if (!buyable(shop.offer(m_selectAttachId))) return;
  if (!shop.buy(m_selectAttachId)) {
    if (UITextTip* t = UITextTip::Instance()) {
      t->showTextTip(MultiLanguage::LC(LocalisedKey::AttachSkillCrystalInsufficient), 2.5f);
    }
    return;
  }
  if (UIStartSelect* menu = UIStartSelect::Instance()) menu->refreshCrystal();
  refreshIcons();
  refreshInfo();
}

// The tiles were built in onCreate, but levels may have changed since the last showing, so icons
// and info are read afresh.
void UIAttachSkill::doShow() {
  UIBevBase::doShow();
  refreshIcons();
  refreshInfo();
}

void UIAttachSkill::doHide() {
  UIBevBase::doHide();
  if (UIStartSelect* menu = UIStartSelect::Instance()) menu->refreshAttachSkillIcon();
}

void UIAttachSkill::doLanguageChange() {
  UIBevBase::doLanguageChange();
  refreshInfo();
}

}  // namespace cg
