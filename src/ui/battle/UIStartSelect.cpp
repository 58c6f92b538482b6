/*
 * Runs the menu where guns are looked at and bought and where a run is started or resumed.
 * m_selectGunId is the gun on view, while the cache entry LAST_SELECT_GUN_ID is the gun a new run
 * uses; the two differ while a locked gun is being looked at. Selecting and buying both end in
 * refreshGunInfo, which asks a GunShop built over the cache for the offer and price. Starting a
 * run takes its gun and skill from the cache, not from the widgets.
 */
#include "ui/battle/UIStartSelect.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "config/AttachSkillConfig.h"
#include "config/HeroConfig.h"
#include "config/SkillConfig.h"
#include "config/ItemConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "core/HandlerMgr.h"
#include "core/base/HandlerCache.h"
#include "fx/SoundMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "persist/HandlerItem.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/IBattleHud.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/battle/GunShop.h"

#include <string>

namespace cg {

namespace {

// Null without a HandlerMgr, so callers either return early or fall back on default values.
CacheData* cache() { return HandlerMgr::Instance() ? HandlerMgr::Instance()->cacheData() : nullptr; }

void tip(std::string_view key) {
  if (UITextTip* t = UITextTip::Instance()) t->showTextTip(MultiLanguage::LC(key), 2.5f);
}

void setShown(platform::Component* widget, bool shown) {
  if (widget) widget->gameObject().setActive(shown);
}

}  // namespace

void UIStartSelect::onCreate() {
  UIBevBase::onCreate();
  publishInstance();
  // Skips a button that the layout does not have, so callers can pass a lookup's result unchecked.
  const auto bind = [this](platform::Button* button, auto action) {
    if (button) m_tokens.push_back(button->addClickListener(action));
  };
  if (platform::SceneObject* btn = gameObject().find("BtnStart")) {
    bind(btn->getComponent<platform::Button>(), [this] { onBtnStartClick(); });
  }
  bind(m_btnLastBattle.get(), [this] { onBtnLastBattleClick(); });
  if (platform::SceneObject* btn = gameObject().find("BtnSetting")) m_btnSetting = btn->getComponent<platform::Button>();
  bind(m_btnSetting.get(), [] {
    if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_SETTING);
  });
  if (platform::SceneObject* btn = gameObject().find("BtnCodex")) {
    bind(btn->getComponent<platform::Button>(), [this] { onBtnCodexClick(); });
  }
  bind(m_btnUnLock.get(), [this] { onBtnUnLockClick(); });
  bind(m_btnUpGrade.get(), [this] { onBtnUpGradeClick(); });
  bind(m_btnAttachSkill.get(), [] {
    if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_ATTACH_SKILL);
  });
  const CacheData* data = cache();
  m_selectGunId = data ? data->getInt32(CacheKey::LAST_SELECT_GUN_ID, CacheKey::c_startingGunId)
                       : CacheKey::c_startingGunId;
  if (platform::SceneObject* list = m_transGunSelectParent.get()) {
    const auto heroes = HeroConfig::Instance().getAllHeroType();
    // Stops at the shorter of the two lists, which keeps m_gunIds[i] in step with child i. With 5
    // entries and 3 guns, entries 0 to 2 are filled and 3 and 4 are hidden below. onGunSelect
    // indexes the children by m_gunIds and relies on this.
    for (std::size_t i = 0; i < list->childCount() && i < heroes.size(); ++i) {
      platform::SceneObject* entry = list->child(i);
      const int id = heroes[i]->m_id;
      m_gunIds.push_back(id);
      if (entry->childCount() > 0) {
        if (auto* icon = entry->child(0)->getComponent<platform::Image>()) {
          if (UIMgr* ui = UIMgr::Instance()) icon->setSprite(ui->getSprite(heroes[i]->m_icon));
        }
      }
      bind(entry->getComponent<platform::Button>(), [this, id] { onGunSelect(id); });
    }
    // Positions without a gun stay hidden.
    for (std::size_t i = m_gunIds.size(); i < list->childCount(); ++i) list->child(i)->setActive(false);
  }
  // Comes after the list is filled, because the selection mark is set by going through m_gunIds.
  onGunSelect(m_selectGunId);
}

void UIStartSelect::doShow() {
  if (HandlerMgr* handlers = HandlerMgr::Instance()) handlers->resetPlayData();
  UIBevBase::doShow();
  refreshCrystal();
  refreshAttachSkillIcon();
  refreshGunInfo();
  if (SoundMgr* sound = SoundMgr::Instance()) sound->playBgm();
  const HandlerMgr* handlers = HandlerMgr::Instance();
  // defaultFocus looks at whether this button is active, not at hasOldBattle, so the state set
  // here also decides where the focus goes.
  setShown(m_btnLastBattle.get(), handlers && handlers->hasOldBattle());
}

void UIStartSelect::doLanguageChange() {
  UIBevBase::doLanguageChange();
  // The menu stays in sight under the settings: its numbers must not turn into the
  // texts they were authored with.
  refreshCrystal();
  refreshGunInfo();
}

platform::Button* UIStartSelect::defaultFocus() {
  // With a run suspended, Enter plays it on rather than starting a new run over it.
  if (platform::Button* lastBattle = m_btnLastBattle.get(); lastBattle && lastBattle->gameObject().activeSelf()) {
    return lastBattle;
  }
  platform::SceneObject* start = gameObject().find("BtnStart");
  return start ? start->getComponent<platform::Button>() : nullptr;
}

void UIStartSelect::refreshCrystal() {
  const HandlerItem* items = HandlerItem::Instance();
  if (platform::TextLabel* label = m_textCrystalNum.get()) {
    label->setText(std::to_string(items ? items->getItemCount(ItemConfig::c_itemCrystal) : 0));
  }
}

// Any missing piece, from the button's first child to the skill's first level, leaves the present
// sprite in place. Skill 1 is used when nothing is saved.
void UIStartSelect::refreshAttachSkillIcon() {
  platform::Button* button = m_btnAttachSkill.get();
  UIMgr* ui = UIMgr::Instance();
  if (!button || !ui || button->gameObject().childCount() == 0) return;
  const CacheData* data = cache();
  const int id = data ? data->getInt32(CacheKey::LAST_SELECT_ATTACH_SKILL_ID, 1) : 1;
  const AttachSkillType* skill = AttachSkillConfig::Instance().findAttachSkillType(id);
  auto* icon = button->gameObject().child(0)->getComponent<platform::Image>();
  if (!icon || !skill || skill->m_listSkillInfo.empty() || !skill->m_listSkillInfo.front().m_skillType) return;
  icon->setSprite(ui->getSprite(skill->m_listSkillInfo.front().m_skillType->m_icon));
}

// Entries with fewer than two children have no mark to switch, but their guns can still be
// selected.
void UIStartSelect::onGunSelect(int gunId) {
  m_selectGunId = gunId;
  if (platform::SceneObject* list = m_transGunSelectParent.get()) {
    for (std::size_t i = 0; i < m_gunIds.size(); ++i) {
      platform::SceneObject* entry = list->child(i);
      if (entry->childCount() > 1) entry->child(1)->setActive(m_gunIds[i] == gunId);
    }
  }
  CacheData* data = cache();
  // Only an unlocked gun is saved. With gun 1 saved and a locked gun 3 clicked, m_selectGunId
  // becomes 3 and its price is shown, but the cache keeps 1 and a run would start with gun 1.
  if (data && GunShop(*data).unlocked(gunId)) data->setInt32(CacheKey::LAST_SELECT_GUN_ID, gunId);
  refreshGunInfo();
}

// One offer value drives all three widgets, so at most one of the sign, the upgrade button and the
// unlock button is shown. The price can therefore go into both cost labels without checking which
// applies. Without a cache the widgets stay as they are.
void UIStartSelect::refreshGunInfo() {
  CacheData* data = cache();
  if (!data) return;
  const GunShop shop(*data);
  const GunShop::Offer offer = shop.offer(m_selectGunId);
  const std::string price = std::to_string(shop.price(m_selectGunId));
  if (platform::SceneObject* top = m_btnArrtMax.get()) top->setActive(offer == GunShop::Offer::MAX_LEVEL);
  setShown(m_btnUpGrade.get(), offer == GunShop::Offer::UPGRADE);
  setShown(m_btnUnLock.get(), offer == GunShop::Offer::UNLOCK);
  if (platform::TextLabel* l = m_textUpGradeCost.get()) l->setText(price);
  if (platform::TextLabel* l = m_textUnLockCost.get()) l->setText(price);
}

// Serves both the unlock and the upgrade button, passing only the gun id to the shop. Each refusal
// gives the same tip. After a purchase both refreshes are needed: the crystal count has changed,
// and the gun may now have another offer and price.
void UIStartSelect::buy() {
  CacheData* data = cache();
  if (!data) return;
  if (!GunShop(*data).buy(m_selectGunId)) {
    tip(LocalisedKey::StartSelectCrystalInsufficient);
    return;
  }
  refreshCrystal();
  refreshGunInfo();
}

void UIStartSelect::onBtnCodexClick() {
  UIMgr* ui = UIMgr::Instance();
  // Checked before hiding, so that the menu does not vanish with no codex to take its place.
  if (!ui || !ui->findUI(UIMgr::UI_NAME_CODEX)) return;
  ui->hideUI(UIMgr::UI_NAME_START_SELECT);
  ui->showUI(UIMgr::UI_NAME_CODEX);
}

void UIStartSelect::onBtnUnLockClick() { buy(); }
void UIStartSelect::onBtnUpGradeClick() { buy(); }

void UIStartSelect::onBtnStartClick() {
  HandlerPlayer* players = HandlerPlayer::Instance();
  if (!players || players->getSelfPlayerBev()) return;  // a run is already under way
  HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  // A level that cannot be generated would be a battle without portals that never ends.
  if (!checkpoint || !checkpoint->generateNextLevel()) {
    tip(LocalisedKey::LevelCannotStart);
    return;
  }
  UIMgr* ui = UIMgr::Instance();
  if (ui) ui->hideUI(UIMgr::UI_NAME_START_SELECT);
  // The old battle data is reset before the level starts, so the reset cannot wipe what the new
  // level sets up.
  if (HandlerCache* handlerCache = HandlerCache::Instance()) handlerCache->resetBattleData();
  checkpoint->startNextLevel();
  // These values hold when there is no cache; the same ones serve as defaults for entries not yet
  // saved.
  int gunId = CacheKey::c_startingGunId, gunLevel = 1, attachId = 1, attachLevel = 1;
  if (const CacheData* data = cache()) {
    gunId = data->getInt32(CacheKey::LAST_SELECT_GUN_ID, CacheKey::c_startingGunId);
    // The key is built from the gun id just read, so each gun has its own level, and one without a
    // saved level starts at 1. The attached skill works likewise.
    gunLevel = data->getInt32(CacheKey::make(CacheKey::GUN_LEVEL, gunId), 1);
    attachId = data->getInt32(CacheKey::LAST_SELECT_ATTACH_SKILL_ID, 1);
    attachLevel = data->getInt32(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, attachId), 1);
  }
  // The player is created before the battle screen is shown, so the screen can find it from its
  // first moment. Its existence also makes a further start click return early.
  players->createPlayer(1, gunId, gunLevel, attachId, attachLevel);
  if (ui) ui->showUI(UIMgr::UI_NAME_BATTLE);
  if (SoundMgr* sound = SoundMgr::Instance()) sound->playerBattle();
}

void UIStartSelect::onBtnLastBattleClick() {
  HandlerMgr* handlers = HandlerMgr::Instance();
  // Tested again here because the button's visibility was only settled when the menu was last
  // shown.
  if (!handlers || !handlers->hasOldBattle()) return;
  UIMgr* ui = UIMgr::Instance();
  if (ui) ui->hideUI(UIMgr::UI_NAME_START_SELECT);
  if (!handlers->doLastBattle()) return;
  if (SoundMgr* sound = SoundMgr::Instance()) sound->playerBattle();
  if (ui) {
    // Reached only when doLastBattle reports success. The mode is set after showing, so it is
    // applied to a screen already on display.
    ui->showUI(UIMgr::UI_NAME_BATTLE);
    if (IBattleHud* hud = ui->findUIAs<IBattleHud>(UIMgr::UI_NAME_BATTLE)) hud->setUIMode(false);
  }
}

}  // namespace cg
