#pragma once
// Every localisation key the game's code and screens look up by name. The configuration
// checker makes sure each has a text in every language, and that the texts take the
// arguments the code formats them with. Use these constants instead of repeating the
// literal keys, so that a new key cannot be forgotten here.

#include <array>
#include <string_view>

namespace cg::LocalisedKey {

/// A key and the number of arguments ({0}, {1}, ...) its texts are formatted with.
struct Entry {
  std::string_view key;
  int argCount;
};

// Tips and messages.
inline constexpr std::string_view CrystalUpgradeCompleted = "Crystal upgrade completed.";  // {0} old, {1} new level
inline constexpr std::string_view NotEnoughGoldCoins = "Not enough gold coins";
inline constexpr std::string_view CrystalOnHit = "CrystalBev_OnHit";
inline constexpr std::string_view MissionFailed = "Mission failed";
inline constexpr std::string_view PlayerNoMp = "PlayerBev_NOT_HAS_MP";
inline constexpr std::string_view PropsNeedFreePosition = "Need to be placed in a free position";
inline constexpr std::string_view PropsNeedDefenseRange = "Need to be placed within the crystal defense range";
inline constexpr std::string_view ProgressCannotBeSaved = "Progress cannot be saved right now";
inline constexpr std::string_view LevelCannotStart = "The next level cannot be started";
// Attached-skill screen.
inline constexpr std::string_view AttachSkillCrystalInsufficient = "UIAttachSkill_Crystal_Insufficient";
inline constexpr std::string_view AttachSkillLevelUp = "UIAttachSkill_LV{0}->LV{1}";
inline constexpr std::string_view AttachSkillMaxLevel = "UIAttachSkill_MAX_LEVEL";
inline constexpr std::string_view AttachSkillNotUnlocked = "UIAttachSkill_NotUnLock";
inline constexpr std::string_view AttachSkillUnlock = "UIAttachSkill_UnLock";
inline constexpr std::string_view AttachSkillUpgrade = "UIAttachSkill_UpGrade";
// Main menu and revive.
inline constexpr std::string_view StartSelectCrystalInsufficient = "UIStartSelect_CrystalInsufficient";
// Battle screen.
inline constexpr std::string_view BattleCrystalLevelMax = "UIBattle Crystal Level Max";  // {0} hp, {1} range
inline constexpr std::string_view BattleNextLevel = "UIBattle Next Level {0}";
inline constexpr std::string_view BattleNextLevelBoss = "UIBattle Next Level {0} BOSS Danger";
inline constexpr std::string_view BattleUpgradeCrystal = "UIBattle UpGrade Crystal";  // {0}/{1} hp, {2}/{3} range
inline constexpr std::string_view BattleLevel = "UIBattle Level {0}";
inline constexpr std::string_view BattleLevelBoss = "UIBattle Level {0} Boss";
inline constexpr std::string_view BattleCrystalHp = "UIBattle Crystal HP {0}/{1}";
inline constexpr std::string_view PreviewPortals = "UIBattle Preview Portals {0}";          // {0} portals
inline constexpr std::string_view PreviewBossPortals = "UIBattle Preview Boss Portals {0}";  // {0} portals
// Buff choice.
inline constexpr std::string_view BuffNewAbility = "UIBuff_New_Ability";
inline constexpr std::string_view BuffAbilityImprovement = "UIBuff_Ability_Improvement";
// Revive and settlement screens.
inline constexpr std::string_view DeadSettlementBattleTime1 = "UIDeadSettlement_BattleTime1";  // {0} h, {1} min, {2} s
inline constexpr std::string_view DeadSettlementBattleTime2 = "UIDeadSettlement_BattleTime2";  // {0} min, {1} s
inline constexpr std::string_view DeadSettlementKills = "UIDeadSettlement_Kills";
inline constexpr std::string_view DeadSettlementProgress = "UIDeadSettlement_Progress";
inline constexpr std::string_view VictorySettlementKills = "UIVictorySettlement_Kills";
inline constexpr std::string_view ReviveAdNotReady = "UIRevive_Ad_Not_Ready";
// First-run hints (the controls' hints differ for keyboard and touch play).
inline constexpr std::string_view HintMoveKeys = "Hint_Move_Keys";
inline constexpr std::string_view HintMoveTouch = "Hint_Move_Touch";
inline constexpr std::string_view HintAttackKeys = "Hint_Attack_Keys";
inline constexpr std::string_view HintAttackTouch = "Hint_Attack_Touch";
inline constexpr std::string_view HintSkillKeys = "Hint_Skill_Keys";
inline constexpr std::string_view HintSkillTouch = "Hint_Skill_Touch";
inline constexpr std::string_view HintProp = "Hint_Prop";
inline constexpr std::string_view HintCrystal = "Hint_Crystal";
// Codex: the line of an entry not met yet. The lines of mob kinds are "Codex_" and the
// name of the kind's icon sprite; props use their description.
inline constexpr std::string_view CodexLocked = "UICodex_Locked";

/// Keys the code formats or shows directly.
inline constexpr std::array c_codeKeys = {
    Entry{CrystalUpgradeCompleted, 2},
    Entry{NotEnoughGoldCoins, 0},
    Entry{CrystalOnHit, 0},
    Entry{MissionFailed, 0},
    Entry{LevelCannotStart, 0},
    Entry{PlayerNoMp, 0},
    Entry{PropsNeedFreePosition, 0},
    Entry{PropsNeedDefenseRange, 0},
    Entry{ProgressCannotBeSaved, 0},
    Entry{AttachSkillCrystalInsufficient, 0},
    Entry{AttachSkillLevelUp, 2},
    Entry{AttachSkillMaxLevel, 0},
    Entry{AttachSkillNotUnlocked, 0},
    Entry{AttachSkillUnlock, 0},
    Entry{AttachSkillUpgrade, 0},
    Entry{StartSelectCrystalInsufficient, 0},
    Entry{BattleCrystalLevelMax, 2},
    Entry{BattleNextLevel, 1},
    Entry{BattleNextLevelBoss, 1},
    Entry{BattleUpgradeCrystal, 4},
    Entry{BattleLevel, 1},
    Entry{BattleLevelBoss, 1},
    Entry{BattleCrystalHp, 2},
    Entry{PreviewPortals, 1},
    Entry{PreviewBossPortals, 1},
    Entry{BuffNewAbility, 0},
    Entry{BuffAbilityImprovement, 0},
    Entry{DeadSettlementBattleTime1, 3},
    Entry{DeadSettlementBattleTime2, 2},
    Entry{DeadSettlementKills, 1},
    Entry{DeadSettlementProgress, 1},
    Entry{VictorySettlementKills, 1},
    Entry{ReviveAdNotReady, 0},
    Entry{HintMoveKeys, 0},
    Entry{HintMoveTouch, 0},
    Entry{HintAttackKeys, 0},
    Entry{HintAttackTouch, 0},
    Entry{HintSkillKeys, 0},
    Entry{HintSkillTouch, 0},
    Entry{HintProp, 0},
    Entry{HintCrystal, 0},
    Entry{CodexLocked, 0},
};

/// Label texts authored on the screen templates (a label's authored text is its key).
/// Screens use these so that every fixed label has both languages.
inline constexpr std::array c_screenKeys = {
    Entry{"UIStartSelect_Title", 0},
    Entry{"UIStartSelect_Start", 0},
    Entry{"UIStartSelect_LastBattle", 0},
    Entry{"UIStartSelect_AttachSkill", 0},
    Entry{"UIStartSelect_Setting", 0},
    Entry{"UIStartSelect_Language", 0},
    Entry{"UIStartSelect_Store", 0},
    Entry{"UIStartSelect_UnLock", 0},
    Entry{"UIStartSelect_UpGrade", 0},
    Entry{"UIStartSelect_MaxLevel", 0},
    Entry{"UIStartSelect_Crystal", 0},
    Entry{"UIAttachSkill_Title", 0},
    Entry{"UIAttachSkill_Close", 0},
    Entry{"UISetting_Title", 0},
    Entry{"UISetting_Sound", 0},
    Entry{"UISetting_SoundOn", 0},
    Entry{"UISetting_SoundOff", 0},
    Entry{"UISetting_Language", 0},
    Entry{"UISetting_Chinese", 0},
    Entry{"UISetting_English", 0},
    Entry{"UISetting_Close", 0},
    Entry{"UISetting_Music", 0},
    Entry{"UISetting_MusicVolume", 0},
    Entry{"UISetting_SoundVolume", 0},
    Entry{"UIBattle_Gold", 0},
    Entry{"UIBattle_HP", 0},
    Entry{"UIBattle_MP", 0},
    Entry{"UIBattle_Store", 0},
    Entry{"UIBattle_PutProps", 0},
    Entry{"UIBattle_RecoverProps", 0},
    Entry{"UIBattle_UpgradeCrystal", 0},
    Entry{"UIBattle_NextLevel", 0},
    Entry{"UIBattle_Attack", 0},
    Entry{"UIBattle_AttachSkill", 0},
    Entry{"UIPlayerBlessing_Text", 0},
    Entry{"UIBuff_Title", 0},
    Entry{"UIBattle_Crystal", 0},
    Entry{"UIBattle_Preview_Title", 0},
    Entry{"UIRevive_Title", 0},
    Entry{"UIRevive_Crystal", 0},
    Entry{"UIRevive_Gold", 0},
    Entry{"UIRevive_AD", 0},
    Entry{"UIRevive_Quit", 0},
    Entry{"UIDeadSettlement_Title", 0},
    Entry{"UIVictorySettlement_Title", 0},
    Entry{"UISettlement_Gold", 0},
    Entry{"UISettlement_Crystal", 0},
    Entry{"UISettlement_Settle", 0},
    Entry{"UISettlement_ToMain", 0},
    Entry{"UIAdStandIn_Caption", 0},
    Entry{"UIAdStandIn_Close", 0},
    Entry{"UIStartSelect_Codex", 0},
    Entry{"UICodex_Title", 0},
    Entry{"UICodex_Back", 0},
    Entry{"UIPause_Title", 0},
    Entry{"UIPause_Resume", 0},
    Entry{"UIPause_Setting", 0},
    Entry{"UIPause_Leave", 0},
    Entry{"UIPause_Confirm_Title", 0},
    Entry{"UIPause_Confirm_Text", 0},
    Entry{"UIPause_Confirm_Stay", 0},
    Entry{"UIPause_Confirm_Leave", 0},
    // The feedback switches of the settings (FeedbackSettings::c_rows).
    Entry{"Setting_HitFlash", 0},
    Entry{"Setting_DamageNumbers", 0},
    Entry{"Setting_ScreenShake", 0},
    Entry{"Setting_LowEffects", 0},
    // The key panel of the settings (KeyBindingPanel): its texts, "KeyBinding_" and each
    // action's name, and the names of keys and pad buttons shown as words ("Key_", "Pad_";
    // a letter key shows its letter).
    Entry{"Setting_KeyBindings", 0},
    Entry{"Setting_Open", 0},
    Entry{"KeyBinding_Title", 0},
    Entry{"KeyBinding_Hint", 0},
    Entry{"KeyBinding_Cancelled", 0},
    Entry{"KeyBinding_Saved", 0},
    Entry{"KeyBinding_Restored", 0},
    Entry{"KeyBinding_Restore", 0},
    Entry{"KeyBinding_Back", 0},
    Entry{"KeyBinding_None", 0},
    Entry{"KeyBinding_Waiting", 0},
    Entry{"KeyBinding_CaptureKey", 1},
    Entry{"KeyBinding_CapturePad", 1},
    Entry{"KeyBinding_Swapped", 2},
    Entry{"KeyBinding_Reserved", 1},
    Entry{"KeyBinding_Taken", 2},
    Entry{"KeyBinding_MOVE_UP", 0},
    Entry{"KeyBinding_MOVE_DOWN", 0},
    Entry{"KeyBinding_MOVE_LEFT", 0},
    Entry{"KeyBinding_MOVE_RIGHT", 0},
    Entry{"KeyBinding_ATTACK", 0},
    Entry{"KeyBinding_ATTACHED_SKILL", 0},
    Entry{"KeyBinding_FOCUS_UP", 0},
    Entry{"KeyBinding_FOCUS_DOWN", 0},
    Entry{"KeyBinding_FOCUS_LEFT", 0},
    Entry{"KeyBinding_FOCUS_RIGHT", 0},
    Entry{"KeyBinding_FOCUS_NEXT", 0},
    Entry{"KeyBinding_PRESS", 0},
    Entry{"KeyBinding_BACK", 0},
    Entry{"Key_ESCAPE", 0},
    Entry{"Key_SPACE", 0},
    Entry{"Key_RETURN", 0},
    Entry{"Key_UP", 0},
    Entry{"Key_DOWN", 0},
    Entry{"Key_LEFT", 0},
    Entry{"Key_RIGHT", 0},
    Entry{"Key_TAB", 0},
    Entry{"Key_SHIFT", 0},
    Entry{"Pad_SOUTH", 0},
    Entry{"Pad_EAST", 0},
    Entry{"Pad_WEST", 0},
    Entry{"Pad_NORTH", 0},
    Entry{"Pad_BACK", 0},
    Entry{"Pad_START", 0},
    Entry{"Pad_DPAD_UP", 0},
    Entry{"Pad_DPAD_DOWN", 0},
    Entry{"Pad_DPAD_LEFT", 0},
    Entry{"Pad_DPAD_RIGHT", 0},
};

}  // namespace cg::LocalisedKey
