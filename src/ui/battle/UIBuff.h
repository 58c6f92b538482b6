#pragma once
// The buff choice after a cleared level: one card per offered buff (its description,
// whether it is new or an improvement, its name and icon, the card tinted by the buff's
// level). Picking a card gives the buff to the local player (replacing the level below
// it of the same line) and hides the screen, which puts the HUD between levels. Cards
// beyond the offer are hidden and ignore clicks.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/IBuffChoice.h"
#include "ui/UIBevBase.h"

#include <glm/vec4.hpp>

#include <vector>

namespace cg::platform {
class Button;
}

namespace cg {

class UIBuff : public UIBevBase, public IBuffChoice {
 public:
  /// The card colour of a buff level (1 green … 5 red); none for other levels.
  static const glm::vec4* levelColor(int level);

  void refreshBuffData(const std::vector<const BuffType*>& buffTypes) override;
  /// Picks the offer's buff `index`; nothing without an offer or past its end.
  void onBtnBuffClick(std::size_t index);
  void doHide() override;
  /// The offer held, empty once a card has been picked.
  const std::vector<const BuffType*>& buffTypes() const { return m_buffTypes; }

  /// Template field: the card buttons, in order. Each card: child 0 the description
  /// label, child 1 the kind label, child 2 the name label, child 3 the icon image.
  std::vector<platform::Ref<platform::Button>> m_listBtnBuffs;

 protected:
  void onCreate() override;

 private:
  std::vector<const BuffType*> m_buffTypes;
  std::vector<platform::HookList<>::Token> m_listTokens;
};

}  // namespace cg
