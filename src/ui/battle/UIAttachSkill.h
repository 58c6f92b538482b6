#pragma once
// The attached-skill screen over the main menu: every attached skill as a tile with its
// icon, the chosen one's name, description and level, and its unlock or upgrade for
// crystals. A skill the player owns becomes the selection the next run's hero takes as
// soon as it is shown; one that is neither owned nor free can be looked at only.
// Closing it puts the selected skill's icon on the menu's attached-skill button.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/UIBevBase.h"

#include <glm/vec4.hpp>

#include <vector>

namespace cg::platform {
class Button;
class TextLabel;
}  // namespace cg::platform

namespace cg {

class UIAttachSkill : public UIBevBase {
 public:
  void doShow() override;
  void doHide() override;
  void doLanguageChange() override;
  /// Shows skill `id` (an attached-skill configuration id) as the chosen one.
  void onSkillSelect(int id);
  void onBtnUpGradeClick();
  int selectedId() const { return m_selectAttachId; }

  platform::Ref<platform::Button> m_btnClose;
  platform::Ref<platform::SceneObject> m_transContent;
  platform::Ref<platform::TextLabel> m_textName;
  platform::Ref<platform::TextLabel> m_textIntroduce;
  platform::Ref<platform::TextLabel> m_textLevel;
  platform::Ref<platform::Button> m_btnUpGrade;
  platform::Ref<platform::TextLabel> m_textUpGradeCost;
  /// Horizontal distance between two tiles of the list, canvas units.
  float m_entrySpacing = 240.0f;
  glm::vec4 m_normalColor{0.0f, 0.6745098f, 0.8392157f, 1.0f};
  glm::vec4 m_selectColor{0.0f, 0.8f, 1.0f, 1.0f};

 protected:
  void onCreate() override;

 private:
  struct Entry {
    int id = 0;
    platform::Ref<platform::SceneObject> tile;
  };
  void buildList();
  void refreshIcons();
  void refreshInfo();

  int m_selectAttachId = 0;
  std::vector<Entry> m_entries;
  std::vector<platform::HookList<>::Token> m_tokens;
};

}  // namespace cg
