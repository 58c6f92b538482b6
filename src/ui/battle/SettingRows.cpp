#include "ui/battle/SettingRows.h"

#include "fx/FeedbackSettings.h"
#include "fx/SoundMgr.h"
#include "ui/UIMgr.h"
#include "ui/battle/UISetting.h"

#include <array>

namespace cg {

namespace {

// Each row reads and writes through its owner; a row whose owner is missing shows the
// default and changes nothing.
template <int (SoundMgr::*Get)() const, void (SoundMgr::*Set)(int)>
constexpr SettingRow soundRow(SettingRow::Kind kind, std::string_view labelKey) {
  return SettingRow{kind, labelKey,
                    [] { return SoundMgr::Instance() ? (SoundMgr::Instance()->*Get)() : SoundMgr::c_fullVolume; },
                    [](int value) {
                      if (SoundMgr* sound = SoundMgr::Instance()) (sound->*Set)(value);
                    }};
}

// The feedback switches are read wherever an effect asks, so a change (the low-effects
// preset too) holds from the next effect on.
template <FeedbackSettings::Toggle T>
constexpr SettingRow feedbackRow() {
  return SettingRow{SettingRow::Kind::TOGGLE, FeedbackSettings::c_rows[static_cast<std::size_t>(T)].labelKey,
                    [] { return FeedbackSettings::enabled(T) ? 1 : 0; },
                    [](int value) { FeedbackSettings::setEnabled(T, value != 0); }};
}

constexpr SettingRow keyBindingsRow() {
  return SettingRow{SettingRow::Kind::BUTTON, "Setting_KeyBindings", [] { return 0; }, [](int) {
                      UIMgr* ui = UIMgr::Instance();
                      auto* screen = ui ? dynamic_cast<UISetting*>(ui->findUI(UIMgr::UI_NAME_SETTING)) : nullptr;
                      if (screen) screen->openKeyBindings();
                    }};
}

// One entry per row, in the order shown, with the label key's texts in
// MultiLanguageConfig.txtpb and in LocalisedKeys' screen keys.
constexpr std::array c_rows = {
    soundRow<&SoundMgr::MusicVolume, &SoundMgr::setMusicVolume>(SettingRow::Kind::SLIDER, "UISetting_MusicVolume"),
    soundRow<&SoundMgr::SoundVolume, &SoundMgr::setSoundVolume>(SettingRow::Kind::SLIDER, "UISetting_SoundVolume"),
    feedbackRow<FeedbackSettings::Toggle::HIT_FLASH>(),
    feedbackRow<FeedbackSettings::Toggle::DAMAGE_NUMBERS>(),
    feedbackRow<FeedbackSettings::Toggle::SCREEN_SHAKE>(),
    feedbackRow<FeedbackSettings::Toggle::LOW_EFFECTS>(),
    keyBindingsRow(),
};

}  // namespace

std::span<const SettingRow> settingRows() { return c_rows; }

}  // namespace cg
