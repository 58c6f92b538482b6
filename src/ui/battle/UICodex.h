#pragma once
// The codex, opened from the main menu: every kind of mob (mobs sharing their art are one
// kind) and every prop, with its art and one line on what it does, for those the player
// has met in battle (CodexRecord); the others show as a dark silhouette with a question
// line. The back button returns to the main menu.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/UIBevBase.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace cg::platform {
class Button;
}  // namespace cg::platform

namespace cg {

class UICodex : public UIBevBase {
 public:
  /// How an entry never met is drawn: its art in this colour.
  static constexpr glm::vec4 c_lockedColor{0.0f, 0.0f, 0.0f, 0.7f};
  /// Canvas units between two entries of the grid.
  static constexpr float c_gap = 20.0f;

  struct Entry {
    bool bProp = false;
    int m_id = 0;           ///< the first MobConfig id of the kind, or the PlayerPropsConfig id
    std::string m_icon;     ///< "atlas/sprite"
    std::string m_lineKey;  ///< localisation key of the line on what it does
    glm::vec4 m_tint{1.0f};
    bool bMet = false;
  };

  /// Every mob kind in configuration order, then every prop, each met or not.
  static std::vector<Entry> listEntries();
  /// The line key of a mob kind with icon "atlas/sprite": "Codex_" and the sprite's name.
  static std::string mobLineKey(const std::string& icon);

  void doShow() override;
  void doLanguageChange() override;
  void onBtnBackClick();
  const std::vector<Entry>& entries() const { return m_entries; }
  /// The widget of entry `index` (its icon image, child 0 the icon, child 1 the line).
  platform::SceneObject* entryWidget(std::size_t index) const;

  /// Template fields: the grid's parent, the entry template and the back button.
  platform::Ref<platform::SceneObject> m_transEntries;
  platform::Ref<platform::SceneObject> m_tempEntry;
  platform::Ref<platform::Button> m_btnBack;

 protected:
  void onCreate() override;

 private:
  void refresh();

  std::vector<Entry> m_entries;
  std::vector<platform::Ref<platform::SceneObject>> m_listEntryGB;
  std::vector<platform::HookList<>::Token> m_tokens;
};

}  // namespace cg
