#pragma once
// The player's choices about the feedback a hit gives, kept in the preference store so
// they last: a white flash on actors whose art can flash, damage numbers, the screen
// shake, and the low-effects preset for slow devices (fewer fragments, no after-images,
// no shake, whatever the shake's own toggle says). The three effects are on and the
// preset off until the player says otherwise. A settings screen lists `c_rows` as its
// switches and reads and writes them through `enabled` / `setEnabled`.

#include <array>
#include <cstdint>
#include <string_view>

namespace cg {

class FeedbackSettings {
 public:
  enum class Toggle : std::uint8_t { HIT_FLASH, DAMAGE_NUMBERS, SCREEN_SHAKE, LOW_EFFECTS };

  /// One switch of the settings: what it sets, its preference key, the localisation key
  /// of its label, and its value while the store holds none.
  struct Row {
    Toggle toggle;
    std::string_view prefKey;
    std::string_view labelKey;
    bool byDefault;
  };
  static constexpr std::array<Row, 4> c_rows = {{
      {Toggle::HIT_FLASH, "feedback_hit_flash", "Setting_HitFlash", true},
      {Toggle::DAMAGE_NUMBERS, "feedback_damage_numbers", "Setting_DamageNumbers", true},
      {Toggle::SCREEN_SHAKE, "feedback_screen_shake", "Setting_ScreenShake", true},
      {Toggle::LOW_EFFECTS, "feedback_low_effects", "Setting_LowEffects", false},
  }};

  /// The switch as the player set it (its default when never set or stored unreadably).
  static bool enabled(Toggle toggle);
  static void setEnabled(Toggle toggle, bool on);

  // What the game asks: each switch with the preset applied.
  static bool hitFlash() { return enabled(Toggle::HIT_FLASH); }
  static bool damageNumbers() { return enabled(Toggle::DAMAGE_NUMBERS); }
  static bool screenShake() { return enabled(Toggle::SCREEN_SHAKE) && !lowEffects(); }
  static bool afterImages() { return !lowEffects(); }
  static bool lowEffects() { return enabled(Toggle::LOW_EFFECTS); }
  /// How many of `count` fragments or particles an effect shows: all, or under the
  /// preset half of them (at least one when there were any).
  static std::size_t particleCount(std::size_t count);
};

}  // namespace cg
