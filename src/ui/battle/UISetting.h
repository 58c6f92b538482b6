#pragma once
// The settings screen, over the main menu: the music switch (on and off buttons, the
// chosen one bright), the language (Chinese and English buttons, the chosen one
// opaque), then the option rows of `settingRows()` (the player's volumes, the feedback
// switches, the keys), laid out two to a line in the order they come, the panel growing
// with them. Every choice is kept at once; a new language re-localises every screen shown
// so far. The keys row opens the key panel (`KeyBindingPanel`) in place of the settings
// panel; its back button, or Esc when it waits for no key, returns.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/UIBevBase.h"
#include "ui/battle/KeyBindingPanel.h"
#include "ui/battle/SettingRows.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace cg::platform {
class Button;
class RectLayout;
class Slider;
class TextLabel;
}  // namespace cg::platform

namespace cg {

class UISetting : public UIBevBase {
 public:
  /// Template of a row of each kind.
  static constexpr std::string_view c_sliderRowTemplate = "UI/SettingRowSlider";
  static constexpr std::string_view c_toggleRowTemplate = "UI/SettingRowToggle";
  static constexpr std::string_view c_buttonRowTemplate = "UI/SettingRowButton";
  /// What the − and + buttons of a slider row move it by.
  static constexpr int c_sliderStep = 10;

  void doShow() override;
  void doLanguageChange() override;
  bool onBack() override;

  /// Shows the key panel in place of the settings panel, and back.
  void openKeyBindings();
  void closeKeyBindings();
  bool keyBindingsOpen() const;
  KeyBindingPanel& keyBindings() { return m_keys; }

  void onBtnSoundClick(bool bOpen);
  void onBtnLanguageClick(int index);

  /// Adds a row after the others; the list's rows are added when the screen is created.
  /// Returns its object, or none (logged) when its template cannot be made.
  platform::SceneObject* addRow(const SettingRow& row);
  /// The rows' objects, in order (the music switch and the language first).
  std::size_t rowCount() const;
  platform::SceneObject* rowObject(std::size_t index) const;

  platform::Ref<platform::Button> m_btnSoundOpen;
  platform::Ref<platform::Button> m_btnSoundClose;
  platform::Ref<platform::Button> m_btnChinese;
  platform::Ref<platform::Button> m_btnEnglish;
  platform::Ref<platform::Button> m_btnClose;
  platform::Ref<platform::SceneObject> m_transRows;  // every row, the authored ones first
  platform::Ref<platform::RectLayout> m_panel;       // sized to hold the rows
  platform::Ref<platform::SceneObject> m_keyPanel;   // the key panel's object, found by name

 protected:
  void onCreate() override;
  void onFrameTick(float dt) override;

 private:
  struct BuiltRow {
    SettingRow row;
    platform::Ref<platform::SceneObject> object;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::TextLabel> value;
    platform::Ref<platform::Button> on;
    platform::Ref<platform::Button> off;
  };

  platform::SceneObject* buildRow(const SettingRow& row);
  void bind(platform::Button* button, std::function<void()> action);
  void choose(const BuiltRow& built, int value);
  void refreshSoundButtons();
  void refreshLanguageButtons();
  void refreshRows();
  void refreshRow(const BuiltRow& built);
  void layoutRows();

  KeyBindingPanel m_keys;
  std::vector<BuiltRow> m_rows;
  std::vector<platform::HookList<>::Token> m_tokens;
  std::vector<platform::HookList<float>::Token> m_sliderTokens;
  bool m_bRefreshing = false;  // showing stored values, not the player's choice
};

}  // namespace cg
