#pragma once
// The screen manager, on the UI root object. On creation it registers every direct
// child of the root as a screen under its name (names match without regard to case),
// and runs the text tip's creation step so that tips can be shown at once. It shows,
// hides and finds screens, hands out sprites by "atlas/sprite" name, and tells every
// screen when the language changes.

#include "config/RecordTable.h"
#include "core/base/SingleInstance.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cg::platform {
class SpriteAtlas;
}

namespace cg {

class UIBevBase;

/// ASCII case-insensitive hashing and comparison, so lookups need no lower-case copy.
struct CaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept;
};
struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

class UIMgr : public platform::Component, public SingleInstance<UIMgr> {
 public:
  static constexpr std::string_view UI_NAME_START_SELECT = "UIStartSelect";
  static constexpr std::string_view UI_NAME_ATTACH_SKILL = "UIAttachSkill";
  static constexpr std::string_view UI_NAME_STORE = "UIStore";
  static constexpr std::string_view UI_NAME_BATTLE = "UIBattle";
  static constexpr std::string_view UI_NAME_BUFF = "UIBuff";
  static constexpr std::string_view UI_NAME_PLAYER_BLESSING = "UIPLayerBlessing";
  static constexpr std::string_view UI_NAME_TEXT_TIP = "UITextTip";
  static constexpr std::string_view UI_NAME_REVIVE = "UIRevive";
  static constexpr std::string_view UI_NAME_DEAD_SETTLEMENT = "UIDeadSettlement";
  static constexpr std::string_view UI_NAME_VICTORY_SETTLEMENT = "UIVictorySettlement";
  static constexpr std::string_view UI_NAME_TRANSITION = "UITransition";
  static constexpr std::string_view UI_NAME_LEVELREADYSTORE = "UILevelReadyStore";
  static constexpr std::string_view UI_NAME_SETTING = "UISetting";
  /// The desktop's stand-in for a rewarded video ad.
  static constexpr std::string_view UI_NAME_AD_STAND_IN = "UIAdStandIn";
  /// The mobs and props met so far, opened from the main menu.
  static constexpr std::string_view UI_NAME_CODEX = "UICodex";
  /// The pause screen of a run; drawn over the battle, under the settings it opens.
  static constexpr std::string_view UI_NAME_PAUSE = "UIPause";

  /// Every screen of the game, in the order the UI root loads them.
  static constexpr std::array<std::string_view, 16> c_screenNames = {UI_NAME_START_SELECT,
                                                                     UI_NAME_ATTACH_SKILL,
                                                                     UI_NAME_STORE,
                                                                     UI_NAME_BATTLE,
                                                                     UI_NAME_BUFF,
                                                                     UI_NAME_PLAYER_BLESSING,
                                                                     UI_NAME_REVIVE,
                                                                     UI_NAME_DEAD_SETTLEMENT,
                                                                     UI_NAME_VICTORY_SETTLEMENT,
                                                                     UI_NAME_TRANSITION,
                                                                     UI_NAME_LEVELREADYSTORE,
                                                                     UI_NAME_CODEX,
                                                                     UI_NAME_PAUSE,
                                                                     UI_NAME_SETTING,
                                                                     UI_NAME_AD_STAND_IN,
                                                                     UI_NAME_TEXT_TIP};

  UIMgr();
  ~UIMgr() override;

  /// Shows the screen (its `doShow`) and returns it; none, logged with the name, when no
  /// screen has that name.
  UIBevBase* showUI(std::string_view strUIPath);
  /// Hides the screen (its `doHide`); nothing when no screen has that name.
  void hideUI(std::string_view strUIPath);
  /// The screen, without showing or hiding it; none when no screen has that name.
  UIBevBase* findUI(std::string_view strUIPath) const;
  /// The screen as one of the faces it offers (IBattleHud, IBuffChoice), or none.
  template <typename T>
  T* findUIAs(std::string_view strUIPath) const {
    return dynamic_cast<T*>(findUI(strUIPath));
  }
  /// The screen's object, or none.
  platform::SceneObject* findUIObject(std::string_view strUIPath) const;
  /// The screen exists and is shown.
  bool isUIShown(std::string_view strUIPath) const;
  /// The sprite named "atlas/sprite" from the atlas "SpriteAtlas/atlas" (loaded once and
  /// kept). None when the text does not split into exactly two non-empty parts at "/",
  /// or the atlas or the sprite does not exist (the sprite library logs that).
  platform::SpriteRef getSprite(std::string_view pathAndKey);
  /// Every registered screen localises its labels again, in registration order.
  void doLanguageChange();
  /// The registered screens' objects in registration order (later ones draw on top).
  const std::vector<platform::Ref<platform::SceneObject>>& screens() const { return m_listScreens; }

 protected:
  void onCreate() override;
  void onDestroy() override { withdrawInstance(); }

 private:
  // Lower-case screen name -> screen object.
  std::unordered_map<std::string, platform::Ref<platform::SceneObject>, CaseInsensitiveHash, CaseInsensitiveEqual>
      m_UIPath2GameObj;
  std::vector<platform::Ref<platform::SceneObject>> m_listScreens;  // registration order
  std::unordered_map<std::string, std::shared_ptr<const platform::SpriteAtlas>, StringHash, std::equal_to<>>
      m_path2SpriteAtlas;
};

}  // namespace cg
