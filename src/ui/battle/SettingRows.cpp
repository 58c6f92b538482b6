#include "ui/battle/SettingRows.h"

#include "fx/SoundMgr.h"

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

// One entry per row, in the order shown. A toggle kept by its owner, for instance:
//   SettingRow{SettingRow::Kind::TOGGLE, "UISetting_HitFlash", &Feedback::hitFlashValue, &Feedback::setHitFlashValue},
// with the label key's texts in MultiLanguageConfig.txtpb and in LocalisedKeys' screen keys.
constexpr std::array c_rows = {
    soundRow<&SoundMgr::MusicVolume, &SoundMgr::setMusicVolume>(SettingRow::Kind::SLIDER, "UISetting_MusicVolume"),
    soundRow<&SoundMgr::SoundVolume, &SoundMgr::setSoundVolume>(SettingRow::Kind::SLIDER, "UISetting_SoundVolume"),
};

}  // namespace

std::span<const SettingRow> settingRows() { return c_rows; }

}  // namespace cg
