/*
 * Builds the list of mob kinds and props with their met state, and draws it as a grid of copied
 * widgets. Each doShow, and a language change while the screen is active, runs refresh, which
 * rebuilds the entries from CodexRecord and then rewrites the widgets. Widgets are kept between
 * refreshes and matched to entries by index, so their number grows to the longest list needed and
 * never shrinks.
 */
#include "ui/battle/UICodex.h"

#include "config/LocalisedKeys.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "persist/CodexRecord.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/battle/WidgetCopy.h"

#include <algorithm>

namespace cg {

using platform::SceneObject;

// Cuts at the first slash: "mobs/slime" gives "Codex_slime", and an icon without a slash is used
// whole.
std::string UICodex::mobLineKey(const std::string& icon) {
  const std::size_t slash = icon.find('/');
  return "Codex_" + (slash == std::string::npos ? icon : icon.substr(slash + 1));
}

std::vector<UICodex::Entry> UICodex::listEntries() {
  std::vector<Entry> entries;
  for (const MobType* mob : MobConfig::Instance().getAllMobType()) {
    const MobResourcesType* res = mob->m_mobResourcesType;
    if (!res || res->m_thumbnail.empty()) continue;
    const bool bMet = CodexRecord::hasMetMob(mob->m_id);
    // Mobs are grouped by thumbnail. The first one supplies the id and tint, and meeting a later
    // one is enough to mark the kind as met. Props are left out of the match, so a prop's icon can
    // never absorb a mob.
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [res](const Entry& e) { return !e.bProp && e.m_icon == res->m_thumbnail; });
    if (it != entries.end()) {
      it->bMet = it->bMet || bMet;
      continue;
    }
    entries.push_back(Entry{false, mob->m_id, res->m_thumbnail, mobLineKey(res->m_thumbnail), res->m_colorScale, bMet});
  }
  for (const PlayerPropsType* props : PlayerPropsConfig::Instance().getAllPlayerPropsType()) {
    entries.push_back(
        Entry{true, props->m_id, props->m_icon, props->m_des, glm::vec4(1.0f), CodexRecord::hasMetProp(props->m_id)});
  }
  return entries;
}

void UICodex::onCreate() {
  UIBevBase::onCreate();
  // The template stays hidden; refresh sets the active state of its copies itself.
  if (SceneObject* model = m_tempEntry.get()) model->setActive(false);
  if (platform::Button* back = m_btnBack.get()) m_tokens.push_back(back->addClickListener([this] { onBtnBackClick(); }));
}

void UICodex::doShow() {
  UIBevBase::doShow();
  refresh();
}

void UICodex::doLanguageChange() {
  UIBevBase::doLanguageChange();
  // A hidden codex can wait, because doShow refreshes it anyway.
  if (gameObject().activeSelf()) refresh();
}

void UICodex::onBtnBackClick() {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) return;
  ui->hideUI(UIMgr::UI_NAME_CODEX);
  ui->showUI(UIMgr::UI_NAME_START_SELECT);
}

SceneObject* UICodex::entryWidget(std::size_t index) const {
  return index < m_listEntryGB.size() ? m_listEntryGB[index].get() : nullptr;
}

void UICodex::refresh() {
  // Set before the widget checks, so entries() is up to date even when the template or the grid's
  // parent is missing.
  m_entries = listEntries();
  SceneObject* root = m_transEntries.get();
  const SceneObject* model = m_tempEntry.get();
  if (!root || !model) return;
  // The grid fills row by row from the template's place, as many columns as fit.
  const auto* modelRect = model->getComponent<platform::RectLayout>();
  const auto* rootRect = root->getComponent<platform::RectLayout>();
  const glm::vec2 cell = (modelRect ? modelRect->size() : glm::vec2(560.0f, 110.0f)) + glm::vec2(c_gap);
  // n columns need only n − 1 gaps, so one gap is added to the width before dividing. With a
  // 560-wide template and a gap of 20, a root 1720 wide gives 1740 / 580 = 3 columns; without the
  // added gap it would give 2. The minimum of 1 keeps a narrow root from causing a division by
  // zero below.
  const int columns = rootRect ? std::max(1, static_cast<int>((rootRect->size().x + c_gap) / cell.x)) : 1;
  UIMgr* ui = UIMgr::Instance();
  while (m_listEntryGB.size() < m_entries.size()) {
    SceneObject* widget = copyImageWidget(*model, *root);
    if (auto* rect = widget->getComponent<platform::RectLayout>(); rect && modelRect) {
      const int index = static_cast<int>(m_listEntryGB.size());
      // With 3 columns and a 560 by 110 template, index 4 is column 1 of row 1, a step of (580,
      // −130). Rows go down, hence the minus sign.
      const glm::vec2 step(static_cast<float>(index % columns) * cell.x, -static_cast<float>(index / columns) * cell.y);
      rect->setAnchoredPosition(modelRect->anchoredPosition() + step);
    }
    m_listEntryGB.emplace_back(widget);
  }
  for (std::size_t i = 0; i < m_listEntryGB.size(); ++i) {
    SceneObject* widget = m_listEntryGB[i].get();
    if (!widget) continue;
    // Widgets beyond the current entries are hidden rather than destroyed, ready for a longer
    // list.
    widget->setActive(i < m_entries.size());
    if (i >= m_entries.size() || widget->childCount() < 2) continue;
    const Entry& entry = m_entries[i];
    if (auto* icon = widget->child(0)->getComponent<platform::Image>()) {
      icon->setSprite(ui ? ui->getSprite(entry.m_icon) : nullptr);
      icon->setColor(entry.bMet ? entry.m_tint : c_lockedColor);
    }
    if (auto* line = widget->child(1)->getComponent<platform::TextLabel>()) {
      line->setText(MultiLanguage::LC(entry.bMet ? std::string_view(entry.m_lineKey) : LocalisedKey::CodexLocked));
    }
  }
}

}  // namespace cg
