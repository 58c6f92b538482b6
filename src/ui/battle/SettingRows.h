#pragma once
// The option rows of the settings screen below its music switch and language: each row
// is one entry of `settingRows()` (SettingRows.cpp), built from its kind's template
// ("UI/SettingRowSlider", "UI/SettingRowToggle", "UI/SettingRowButton") in list order. A
// row only shows and changes a value: its owner reads it, stores it and applies it, here
// through `read` and `write`, and also at start-up without the screen.

#include <span>
#include <string_view>

namespace cg {

struct SettingRow {
  enum class Kind {
    TOGGLE,  ///< on and off buttons; the value is 1 or 0
    SLIDER,  ///< a slider with − and + steps; the value is 0–100
    BUTTON,  ///< one button that opens more options; pressing it writes 1, `read` is unused
  };
  Kind kind;
  std::string_view labelKey;  ///< localisation key of the row's label
  int (*read)();              ///< the value now
  void (*write)(int value);   ///< stores and applies a value the player chose
};

/// The rows of the settings screen, in the order they are shown.
std::span<const SettingRow> settingRows();

}  // namespace cg
