#pragma once
// What the battle asks of its HUD screen: switch between the battle mode and the
// between-levels mode, clear the controls while a cleared level's gold comes in, and
// the store's selected prop with the attack button's placing mode.
// The HUD stands above the battle; the level handler and the crystal reach it through
// the screen manager as this face (UIMgr::findUIAs).

namespace cg {

class IBattleHud {
 public:
  /// True: battle mode (action buttons). False: between-levels mode (store, crystal
  /// upgrade, next-level button with the coming level).
  virtual void setUIMode(bool bValue) = 0;
  /// Hides the action buttons and every between-levels panel.
  virtual void hideInterval() = 0;
  /// The mode last set.
  virtual bool isBattleMode() const = 0;
  /// Id of the prop type selected in the store (0: none).
  virtual int currSelectPropsId() const = 0;
  /// Between levels the attack button places the selected prop instead of firing.
  virtual void setPlacingMode(bool bValue) = 0;

 protected:
  ~IBattleHud() = default;
};

}  // namespace cg
