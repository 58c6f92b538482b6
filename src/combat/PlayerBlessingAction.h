#pragma once
// The blessing of a cleared level, on the player: a rising sparkle around the player and
// the banner, then the buff choice screen with the offer; once the player has picked (the
// screen hides itself) the run is saved, so a resumed run always starts right after a
// pick. An offer that comes while the player is dead waits for the revival, and the
// whole sequence pauses while the player is down. An empty offer (every blessing line at
// its top level) or a missing choice screen skips the cards and goes straight to the
// between-levels HUD, still saving the run.

#include "actors/IPlayerBlessing.h"
#include "platform/scene/Ref.h"

#include <string_view>
#include <vector>

namespace cg {

class PlayerBev;

class PlayerBlessingAction : public IPlayerBlessing {
 public:
  static constexpr std::string_view m_effectRes = "Effect/PlayerBlessingEffect";

  void doAction(std::vector<const BuffType*> buffTypes) override;
  bool isBlessing() const override { return m_bActioning || m_bWaitRevive; }
  /// An offer is waiting for the player's revival.
  bool waitsForRevival() const { return m_bWaitRevive; }
  /// The offer being played out.
  const std::vector<const BuffType*>& offer() const { return m_listBuffType; }

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  PlayerBev* player() const;
  bool playerAlive() const;
  void startAction();
  void waitForEnd();
  void finish();

  bool m_bWaitRevive = false;
  bool m_bActioning = false;
  bool m_bChoiceShown = false;
  std::vector<const BuffType*> m_listBuffType;
  platform::Ref<platform::SceneObject> m_uiBuff;
  platform::Ref<platform::SceneObject> m_effectGameObj;
};

}  // namespace cg
