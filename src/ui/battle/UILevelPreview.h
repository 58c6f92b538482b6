#pragma once
// The between-levels preview on the battle HUD: how many portals the coming level opens
// (boss portals said so) and every kind of mob its queues will release, with its icon
// and how many. It is drawn from a copy of the game's generator, exactly as the
// next-level button will draw the level, so it shows what will come and never changes
// the run. It is drawn again whenever the generator, the level or the crystal level
// changed since (a draw in between, an upgrade), so it is true at every frame.

#include "levels/LevelPlan.h"
#include "platform/random/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace cg::platform {
class TextLabel;
}  // namespace cg::platform

namespace cg {

class UILevelPreview : public platform::Component {
 public:
  /// One kind of mob the level will release: mobs sharing their art count as one kind.
  struct MobKind {
    std::string m_icon;  ///< "atlas/sprite"
    int m_firstMobId = 0;
    int m_count = 0;
  };

  /// The kinds of `plan` in order of first release, with the number of each.
  static std::vector<MobKind> mobKinds(const LevelPlan& plan);

  /// The plan shown now, or none while the panel is hidden.
  const LevelPlan* shownPlan() const { return m_bHasPlan ? &m_plan : nullptr; }
  const std::vector<MobKind>& shownKinds() const { return m_listKinds; }

  /// Template fields: the panel, the portal line, and the mob slots (each an image for
  /// the icon with its child 0 the count label); kinds beyond the slots are left out.
  platform::Ref<platform::SceneObject> m_panel;
  platform::Ref<platform::TextLabel> m_textPortals;
  std::vector<platform::Ref<platform::SceneObject>> m_listSlots;

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  void refresh();
  void showPanel(bool bShown);

  bool m_bDrawn = false;  ///< the plan below was drawn for the level, crystal and generator kept with it
  bool m_bHasPlan = false;
  LevelPlan m_plan;
  std::vector<MobKind> m_listKinds;
  int m_planLevel = 0;
  int m_planCrystalLevel = 0;
  platform::Random m_planRandom;
};

}  // namespace cg
