/*
 * Keeps the panel for the coming level in step with the game while the HUD's next-level button can
 * be seen. Each frame tick either hides the panel, redraws it or leaves it alone. A redraw takes a
 * plan from the checkpoint, groups its mobs by icon and fills the slots. The level, crystal level
 * and generator state saved with the plan act as its key: when one of them no longer matches, the
 * plan is stale.
 */
#include "ui/battle/UILevelPreview.h"

#include "config/LocalisedKeys.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "config/MultiLanguage.h"
#include "levels/HandlerCheckpoint.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIBattle.h"

#include <algorithm>

namespace cg {

namespace log = platform::log;

// Groups by icon with a linear scan, so kinds keep the order in which mobCounts() first yields
// them. Two ids sharing an icon, with counts 3 and 4, become one entry of 7 that carries the first
// id; refresh() later takes the tint from that id. Ids without a type or art entry all get the
// same blank icon and so share one entry.
std::vector<UILevelPreview::MobKind> UILevelPreview::mobKinds(const LevelPlan& plan) {
  std::vector<MobKind> kinds;
  const MobConfig& mobs = MobConfig::Instance();
  for (const auto& [mobId, count] : plan.mobCounts()) {
    const MobType* type = mobs.findMobType(mobId);
    const std::string icon = type && type->m_mobResourcesType ? type->m_mobResourcesType->m_thumbnail : std::string();
    const auto it = std::find_if(kinds.begin(), kinds.end(), [&icon](const MobKind& k) { return k.m_icon == icon; });
    if (it == kinds.end()) {
      kinds.push_back(MobKind{icon, mobId, count});
    } else {
      it->m_count += count;
    }
  }
  return kinds;
}

void UILevelPreview::onFrameTick(float) {
  const UIBattle* hud = UIBattle::Instance();
  const platform::Button* next = hud ? hud->m_btnNextLevel.get() : nullptr;
  const bool bShown = hud && !hud->isBattleMode() && next && next->gameObject().activeInHierarchy();
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  if (!bShown || !checkpoint) {
    // Clearing both flags makes shownPlan() return none and forces a redraw when the panel next
    // appears.
    m_bDrawn = false;
    m_bHasPlan = false;
    showPanel(false);
    return;
  }
  // Comparing the generators costs a few kilobytes of reads; drawing again only when
  // something changed keeps the frames between levels free of allocations.
  if (!m_bDrawn || m_planLevel != checkpoint->CurrLevel() || m_planCrystalLevel != checkpoint->CrystalLevel() ||
      !(m_planRandom == platform::Random::engine())) {
    refresh();
  }
  // No next level to show (a configuration without the crystal's level): no panel.
  showPanel(m_bHasPlan);
}

// Runs every frame, so it touches the object only when its state really has to change.
void UILevelPreview::showPanel(bool bShown) {
  if (platform::SceneObject* panel = m_panel.get(); panel && panel->activeSelf() != bShown) panel->setActive(bShown);
}

void UILevelPreview::refresh() {
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  std::optional<LevelPlan> plan = checkpoint->previewNextLevel();
  m_planLevel = checkpoint->CurrLevel();
  m_planCrystalLevel = checkpoint->CrystalLevel();
  // The state this plan belongs to; a later draw from the shared engine makes the two differ, and
  // the next tick redraws.
  m_planRandom = platform::Random::engine();
  m_bDrawn = true;
  m_bHasPlan = plan.has_value();
  // Without a plan an empty one takes its place, so the loop below switches the slots off instead
  // of keeping the previous level's mobs.
  m_plan = plan ? std::move(*plan) : LevelPlan{};
  m_listKinds = mobKinds(m_plan);

  if (platform::TextLabel* label = m_textPortals.get()) {
    const int portals = static_cast<int>(m_plan.m_portals.size());
    label->setText(log::formatRuntime(
        MultiLanguage::LC(m_plan.m_bBoss ? LocalisedKey::PreviewBossPortals : LocalisedKey::PreviewPortals), portals));
    label->setColor(m_plan.m_bBoss ? UIBattle::c_bossColor : UIBattle::c_normalColor);
  }
  if (m_listKinds.size() > m_listSlots.size()) {
    log::info("level preview: {0} kinds of mob, {1} slots; the last ones are left out", m_listKinds.size(),
                        m_listSlots.size());
  }
  UIMgr* ui = UIMgr::Instance();
  const MobConfig& mobs = MobConfig::Instance();
  for (std::size_t i = 0; i < m_listSlots.size(); ++i) {
    platform::SceneObject* slot = m_listSlots[i].get();
    if (!slot) continue;
    // With 3 kinds and 5 slots, slots 3 and 4 are switched off.
    const bool bUsed = i < m_listKinds.size();
    slot->setActive(bUsed);
    if (!bUsed) continue;
    const MobKind& kind = m_listKinds[i];
    if (auto* icon = slot->getComponent<platform::Image>()) {
      icon->setSprite(ui ? ui->getSprite(kind.m_icon) : nullptr);
      const MobType* type = mobs.findMobType(kind.m_firstMobId);
      // Mobs sharing an icon may differ in tint; the first id decides, and white is used when it
      // has no art entry.
      icon->setColor(type && type->m_mobResourcesType ? type->m_mobResourcesType->m_colorScale : glm::vec4(1.0f));
    }
    if (slot->childCount() > 0) {
      if (auto* count = slot->child(0)->getComponent<platform::TextLabel>()) {
        count->setText("×" + std::to_string(kind.m_count));
      }
    }
  }
}

}  // namespace cg
