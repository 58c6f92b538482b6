/*
 * Ties the classes of the battle interface to the names templates use, and ties members that a
 * template may fill to field names. Each add call names one class, and the field calls chained to
 * it hand over pointers to members of that class. The compiler checks the member pointers but not
 * the strings, so a misspelt string still builds and then fails to match what a template says. The
 * classes shown with their code, such as UIBattle, UIAttachSkill and UIAdStandIn, test a bound
 * reference before using it, so an unfilled widget is skipped there.
 */
#include "ui/battle/RegisterBattleUi.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "ui/FadingBanner.h"
#include "ui/battle/BtnAtk.h"
#include "ui/battle/BtnAttachSkill.h"
#include "ui/battle/PCInput.h"
#include "ui/battle/FirstRunHints.h"
#include "ui/battle/UIBattle.h"
#include "ui/battle/UICodex.h"
#include "ui/battle/UILevelPreview.h"
#include "ui/battle/UIBuff.h"
#include "ui/battle/UIEdgeArrows.h"
#include "ui/battle/UIAttachSkill.h"
#include "ui/battle/UIStartSelect.h"
#include "ui/battle/GoogleAD.h"
#include "ui/battle/UIAdStandIn.h"
#include "ui/battle/UIDeadSettlement.h"
#include "ui/battle/UIRevive.h"
#include "ui/battle/BtnPause.h"
#include "ui/battle/PauseTriggers.h"
#include "ui/battle/UIPause.h"
#include "ui/battle/UIVictorySettlement.h"
#include "ui/battle/VideoADPlay.h"
#include "ui/battle/UiMoveJoyStick.h"
#include "ui/battle/UISetting.h"

namespace cg {

// A member that templates should fill needs a line here besides its declaration, because C++ gives
// the registry no way to discover members by itself. A member without a line keeps the initialiser
// from its class until some code sets it.
void registerBattleUiComponents(platform::ComponentRegistry& registry) {
  // UIAttachSkill calls back into this screen through UIStartSelect::Instance(): a purchase
  // refreshes the crystals, and closing the skill screen refreshes the attached-skill icon.
  registry.add<UIStartSelect>("UIStartSelect")
      .field("m_textCrystalNum", &UIStartSelect::m_textCrystalNum)
      .field("m_transGunSelectParent", &UIStartSelect::m_transGunSelectParent)
      .field("m_btnUpGrade", &UIStartSelect::m_btnUpGrade)
      .field("m_textUpGradeCost", &UIStartSelect::m_textUpGradeCost)
      .field("m_btnUnLock", &UIStartSelect::m_btnUnLock)
      .field("m_textUnLockCost", &UIStartSelect::m_textUnLockCost)
      .field("m_btnArrtMax", &UIStartSelect::m_btnArrtMax)
      .field("m_btnLastBattle", &UIStartSelect::m_btnLastBattle)
      .field("m_btnAttachSkill", &UIStartSelect::m_btnAttachSkill);
  // The object bound as m_transContent must hold at least one child, because buildList copies
  // child 0 for each skill and logs an error when there is none. The spacing and the two colours
  // have initialisers in the class, 240 canvas units for the spacing, so a template needs them
  // only to differ.
  registry.add<UIAttachSkill>("UIAttachSkill")
      .field("m_btnClose", &UIAttachSkill::m_btnClose)
      .field("m_transContent", &UIAttachSkill::m_transContent)
      .field("m_textName", &UIAttachSkill::m_textName)
      .field("m_textIntroduce", &UIAttachSkill::m_textIntroduce)
      .field("m_textLevel", &UIAttachSkill::m_textLevel)
      .field("m_btnUpGrade", &UIAttachSkill::m_btnUpGrade)
      .field("m_textUpGradeCost", &UIAttachSkill::m_textUpGradeCost)
      .field("m_entrySpacing", &UIAttachSkill::m_entrySpacing)
      .field("m_normalColor", &UIAttachSkill::m_normalColor)
      .field("m_selectColor", &UIAttachSkill::m_selectColor);
  // RewardedAdPlacement looks this screen up through UIMgr and calls doRevival on it after a
  // completed ad view, so the class registered here must stay the one that the dynamic_cast there
  // expects.
  registry.add<UIRevive>("UIRevive")
      .field("m_textCrystalNum", &UIRevive::m_textCrystalNum)
      .field("m_btnQuit", &UIRevive::m_btnQuit)
      .field("m_btnGold", &UIRevive::m_btnGold)
      .field("m_btnAD", &UIRevive::m_btnAD);
  // The last five members are declared in the base class UISettlement, so the type of their
  // address is a pointer to a member of UISettlement even when written through the derived class.
  // The cast turns it into a pointer to a member of UIDeadSettlement, the class being registered.
  // The first two need no cast.
  registry.add<UIDeadSettlement>("UIDeadSettlement")
      .field("m_textProgress", &UIDeadSettlement::m_textProgress)
      .field("m_textTime", &UIDeadSettlement::m_textTime)
      .field("m_textKillCount", static_cast<platform::Ref<platform::TextLabel> UIDeadSettlement::*>(&UISettlement::m_textKillCount))
      .field("m_textGoldNum", static_cast<platform::Ref<platform::TextLabel> UIDeadSettlement::*>(&UISettlement::m_textGoldNum))
      .field("m_textCrystalNum", static_cast<platform::Ref<platform::TextLabel> UIDeadSettlement::*>(&UISettlement::m_textCrystalNum))
      .field("m_btnSettlement", static_cast<platform::Ref<platform::Button> UIDeadSettlement::*>(&UISettlement::m_btnSettlement))
      .field("m_btnToMain", static_cast<platform::Ref<platform::Button> UIDeadSettlement::*>(&UISettlement::m_btnToMain));
  // Binds only the five members shared through UISettlement. The base class has no entry of its
  // own to inherit from, so a widget added to UISettlement must be added by hand in this block and
  // in the one for UIDeadSettlement, under the same string if templates are to treat both screens
  // alike.
  registry.add<UIVictorySettlement>("UIVictorySettlement")
      .field("m_textKillCount", static_cast<platform::Ref<platform::TextLabel> UIVictorySettlement::*>(&UISettlement::m_textKillCount))
      .field("m_textGoldNum", static_cast<platform::Ref<platform::TextLabel> UIVictorySettlement::*>(&UISettlement::m_textGoldNum))
      .field("m_textCrystalNum", static_cast<platform::Ref<platform::TextLabel> UIVictorySettlement::*>(&UISettlement::m_textCrystalNum))
      .field("m_btnSettlement", static_cast<platform::Ref<platform::Button> UIVictorySettlement::*>(&UISettlement::m_btnSettlement))
      .field("m_btnToMain", static_cast<platform::Ref<platform::Button> UIVictorySettlement::*>(&UISettlement::m_btnToMain));
  // The countdown label is rewritten by the screen while an ad plays, so text authored for it in a
  // template lasts only until the first tick with a showing ad.
  registry.add<UIAdStandIn>("UIAdStandIn")
      .field("m_textCountdown", &UIAdStandIn::m_textCountdown)
      .field("m_btnClose", &UIAdStandIn::m_btnClose);
  // Registered by name alone: a template can ask for this component but has no field to set on it.
  registry.add<GoogleAD>("GoogleAD");
  registry.add<VideoADPlay>("VideoADPlay");
  // The references differ in kind. m_btnNextLevel and m_btnUpgradeCrystal point at Button
  // components, while m_btnPutProps and m_btnRecoverProps are asked for their Button in
  // UIBattle::onCreate, so the object bound there must carry one or its click does nothing.
  // m_tempPropsBtn is a pattern that onCreate hides and buildPropsStore copies once per prop.
  registry.add<UIBattle>("UIBattle")
      .field("m_panMove", &UIBattle::m_panMove)
      .field("m_btnAtk", &UIBattle::m_btnAtk)
      .field("m_btnAttachSkill", &UIBattle::m_btnAttachSkill)
      .field("m_imgSkill", &UIBattle::m_imgSkill)
      .field("m_imgSkillCD", &UIBattle::m_imgSkillCD)
      .field("m_sliderHP", &UIBattle::m_sliderHP)
      .field("m_sliderMP", &UIBattle::m_sliderMP)
      .field("m_textHP", &UIBattle::m_textHP)
      .field("m_textMP", &UIBattle::m_textMP)
      .field("m_mpFill", &UIBattle::m_mpFill)
      .field("m_textGold", &UIBattle::m_textGold)
      .field("m_textLevel", &UIBattle::m_textLevel)
      .field("m_textCrystal", &UIBattle::m_textCrystal)
      .field("m_levelBanner", &UIBattle::m_levelBanner)
      .field("m_gBlistItems", &UIBattle::m_gBlistItems)
      .field("m_transPropsRoot", &UIBattle::m_transPropsRoot)
      .field("m_tempPropsBtn", &UIBattle::m_tempPropsBtn)
      .field("m_gbPropsInfo", &UIBattle::m_gbPropsInfo)
      .field("m_textPropsInfo", &UIBattle::m_textPropsInfo)
      .field("m_textPropsCost", &UIBattle::m_textPropsCost)
      .field("m_btnPutProps", &UIBattle::m_btnPutProps)
      .field("m_btnRecoverProps", &UIBattle::m_btnRecoverProps)
      .field("m_gblUpgradeCrystal", &UIBattle::m_gblUpgradeCrystal)
      .field("m_btnUpgradeCrystal", &UIBattle::m_btnUpgradeCrystal)
      .field("m_textUpGradeInfo", &UIBattle::m_textUpGradeInfo)
      .field("m_textUpGradeCost", &UIBattle::m_textUpGradeCost)
      .field("m_btnNextLevel", &UIBattle::m_btnNextLevel)
      .field("m_textNextLevel", &UIBattle::m_textNextLevel);
  registry.add<UILevelPreview>("UILevelPreview")
      .field("m_panel", &UILevelPreview::m_panel)
      .field("m_textPortals", &UILevelPreview::m_textPortals)
      .field("m_listSlots", &UILevelPreview::m_listSlots);
  // UIBattle searches its own object's tree for this component when the language changes, so it
  // has to sit inside the HUD for its text to be refilled from there.
  registry.add<FirstRunHints>("FirstRunHints")
      .field("m_bubble", &FirstRunHints::m_bubble)
      .field("m_background", &FirstRunHints::m_background)
      .field("m_text", &FirstRunHints::m_text)
      .field("m_fixedTime", &FirstRunHints::m_fixedTime)
      .field("m_fadeTime", &FirstRunHints::m_fadeTime);
  registry.add<UICodex>("UICodex")
      .field("m_transEntries", &UICodex::m_transEntries)
      .field("m_tempEntry", &UICodex::m_tempEntry)
      .field("m_btnBack", &UICodex::m_btnBack);
  registry.add<UIBuff>("UIBuff").field("m_listBtnBuffs", &UIBuff::m_listBtnBuffs);
  registry.add<UIEdgeArrows>("UIEdgeArrows")
      .field("m_arrowTemplate", &UIEdgeArrows::m_arrowTemplate)
      .field("m_margin", &UIEdgeArrows::m_margin)
      .field("m_crystalColor", &UIEdgeArrows::m_crystalColor)
      .field("m_portalColor", &UIEdgeArrows::m_portalColor)
      .field("m_bossPortalColor", &UIEdgeArrows::m_bossPortalColor);
  // These four members belong to the base class Joystick and carry no m_ prefix, so the strings
  // have none either. As with the settlement screens, the casts make them pointers to members of
  // the registered class.
  registry.add<UiMoveJoyStick>("UiMoveJoyStick")
      .field("handleRange", static_cast<float UiMoveJoyStick::*>(&Joystick::handleRange))
      .field("deadZone", static_cast<float UiMoveJoyStick::*>(&Joystick::deadZone))
      .field("background", static_cast<platform::Ref<platform::RectLayout> UiMoveJoyStick::*>(&Joystick::background))
      .field("handle", static_cast<platform::Ref<platform::RectLayout> UiMoveJoyStick::*>(&Joystick::handle));
  // UIBattle::setPlacingMode reaches this component through BtnAtk::Instance() and switches its
  // bInteractiveMode at run time, so that flag is not offered as a field.
  registry.add<BtnAtk>("BtnAtk");
  registry.add<BtnAttachSkill>("BtnAttachSkill");
  registry.add<PCInput>("PCInput");
  registry.add<UIPause>("UIPause")
      .field("m_btnResume", &UIPause::m_btnResume)
      .field("m_btnSetting", &UIPause::m_btnSetting)
      .field("m_btnLeave", &UIPause::m_btnLeave)
      .field("m_gbConfirm", &UIPause::m_gbConfirm)
      .field("m_btnConfirmLeave", &UIPause::m_btnConfirmLeave)
      .field("m_btnCancelLeave", &UIPause::m_btnCancelLeave);
  registry.add<BtnPause>("BtnPause");
  registry.add<PauseTriggers>("PauseTriggers");
  // Only the fixed buttons, the panel and m_transRows are bound. The option rows come from
  // settingRows(), so adding an option there needs no new line here.
  registry.add<UISetting>("UISetting")
      .field("m_btnSoundOpen", &UISetting::m_btnSoundOpen)
      .field("m_btnSoundClose", &UISetting::m_btnSoundClose)
      .field("m_btnChinese", &UISetting::m_btnChinese)
      .field("m_btnEnglish", &UISetting::m_btnEnglish)
      .field("m_btnClose", &UISetting::m_btnClose)
      .field("m_transRows", &UISetting::m_transRows)
      .field("m_panel", &UISetting::m_panel);
}

}  // namespace cg
