#pragma once
// First-run hints on the battle HUD: how to move, attack and cast the attached skill, and,
// between levels, that a prop can be placed or the crystal upgraded once the gold allows.
// Each hint shows once in the game's life (HintBook), at the moment it applies, in a
// bubble that stays a few seconds and fades; it takes no input, so play goes on under it.
// One hint shows at a time; the next due one follows when the bubble has gone.

#include "persist/HintBook.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/BannerFade.h"

#include <glm/vec4.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace cg::platform {
class Image;
class TextLabel;
}  // namespace cg::platform

namespace cg {

class FirstRunHints : public platform::Component {
 public:
  /// What the hints look at, read from the game each frame.
  struct Situation {
    bool bBattle = false;         ///< a level is being fought (the HUD's action buttons are up)
    bool bMobsOnMap = false;      ///< at least one mob is out
    bool bSkillReady = false;     ///< the attached skill is off its cool-down
    bool bBetweenLevels = false;  ///< the store and the next-level button are up
    int gold = 0;
    int cheapestProp = 0;  ///< price of the cheapest prop, 0 when there is none
    int crystalCost = 0;   ///< price of the next crystal level, 0 at the top level
  };

  /// The first hint not yet shown whose moment it is, or none. Attack follows move and
  /// the skill follows attack, so the fight's hints come one after another.
  static std::optional<FirstRunHint> dueHint(const Situation& situation,
                                             const std::array<bool, HintBook::c_count>& shown);
  /// The localisation key of a hint's text; the controls' hints differ for touch play.
  static std::string_view textKey(FirstRunHint hint, bool bTouch);

  /// The hint in the bubble now, if any.
  std::optional<FirstRunHint> showing() const { return m_showing; }
  /// Puts the text of the hint in the bubble in the current language (after a language
  /// change, which would otherwise leave the bubble with its authored, empty text).
  void refreshText();

  /// Template fields: the bubble (shown while a hint is up), its background and its label.
  platform::Ref<platform::SceneObject> m_bubble;
  platform::Ref<platform::Image> m_background;
  platform::Ref<platform::TextLabel> m_text;
  float m_fixedTime = 4.0f;
  float m_fadeTime = 1.0f;

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  Situation observe() const;
  void show(FirstRunHint hint);
  void setAlpha(float alpha);

  std::array<bool, HintBook::c_count> m_shown{};
  std::optional<FirstRunHint> m_showing;
  BannerFade m_fade;
  glm::vec4 m_backgroundColor{1.0f};
  glm::vec4 m_textColor{1.0f};
  int m_cheapestProp = 0;
};

}  // namespace cg
