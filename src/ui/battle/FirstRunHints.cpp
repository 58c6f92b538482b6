/*
 * Each frame tick either advances the hint in the bubble or, when none is up, reads the game into
 * a Situation, lets dueHint choose from it and shows the choice. The shown flags are loaded from
 * HintBook at start and kept in a member that is updated together with the book, so choosing needs
 * no further look there. The colours captured at start are the base that every fade step scales.
 */
#include "ui/battle/FirstRunHints.h"

#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/IActiveSkill.h"
#include "actors/PlayerBev.h"
#include "combat/SkillShowBase.h"
#include "config/CryStalLevelConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "levels/HandlerCheckpoint.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/battle/UIBattle.h"

#include <algorithm>

namespace cg {

namespace {

bool shownOf(const std::array<bool, HintBook::c_count>& shown, FirstRunHint hint) {
  return shown[static_cast<std::size_t>(hint)];
}

bool live(const platform::SceneObject* object) { return object && object->activeInHierarchy(); }

}  // namespace

// The tests run in order of priority and the first match wins. With mobs out, the skill ready and
// only MOVE shown, the result is ATTACK; SKILL waits until ATTACK is marked. Between levels with
// 50 gold, a cheapest prop of 30 and a crystal cost of 40, PROP comes first and CRYSTAL on a later
// call. A price of 0 means nothing is for sale and never makes a hint due.
std::optional<FirstRunHint> FirstRunHints::dueHint(const Situation& s,
                                                   const std::array<bool, HintBook::c_count>& shown) {
  const auto due = [&shown](FirstRunHint hint, bool now) { return now && !shownOf(shown, hint); };
  if (due(FirstRunHint::MOVE, s.bBattle)) return FirstRunHint::MOVE;
  if (due(FirstRunHint::ATTACK, s.bBattle && s.bMobsOnMap && shownOf(shown, FirstRunHint::MOVE))) {
    return FirstRunHint::ATTACK;
  }
  if (due(FirstRunHint::SKILL,
          s.bBattle && s.bMobsOnMap && s.bSkillReady && shownOf(shown, FirstRunHint::ATTACK))) {
    return FirstRunHint::SKILL;
  }
  if (due(FirstRunHint::PROP, s.bBetweenLevels && s.cheapestProp > 0 && s.gold >= s.cheapestProp)) {
    return FirstRunHint::PROP;
  }
  if (due(FirstRunHint::CRYSTAL, s.bBetweenLevels && s.crystalCost > 0 && s.gold >= s.crystalCost)) {
    return FirstRunHint::CRYSTAL;
  }
  return std::nullopt;
}

std::string_view FirstRunHints::textKey(FirstRunHint hint, bool bTouch) {
  switch (hint) {
    case FirstRunHint::MOVE:
      return bTouch ? LocalisedKey::HintMoveTouch : LocalisedKey::HintMoveKeys;
    case FirstRunHint::ATTACK:
      return bTouch ? LocalisedKey::HintAttackTouch : LocalisedKey::HintAttackKeys;
    case FirstRunHint::SKILL:
      return bTouch ? LocalisedKey::HintSkillTouch : LocalisedKey::HintSkillKeys;
    case FirstRunHint::PROP:
      return LocalisedKey::HintProp;
    case FirstRunHint::CRYSTAL:
      return LocalisedKey::HintCrystal;
  }
  return {};
}

void FirstRunHints::onStart() {
  m_shown = HintBook::shownAll();
  for (const PlayerPropsType* props : PlayerPropsConfig::Instance().getAllPlayerPropsType()) {
    // 0 stands for "none found yet", and free props are skipped so that they cannot be taken for
    // it: costs 0, 30 and 20 give 20.
    if (props->m_cost > 0 && (m_cheapestProp == 0 || props->m_cost < m_cheapestProp)) m_cheapestProp = props->m_cost;
  }
  // The colours must be read before the first setAlpha, which overwrites them on the image and the
  // label.
  if (platform::Image* background = m_background.get()) m_backgroundColor = background->color();
  if (platform::TextLabel* text = m_text.get()) m_textColor = text->color();
  if (platform::SceneObject* bubble = m_bubble.get()) bubble->setActive(false);
}

FirstRunHints::Situation FirstRunHints::observe() const {
  Situation s;
  const UIBattle* hud = UIBattle::Instance();
  const HandlerPlayer* players = HandlerPlayer::Instance();
  const PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  // The default Situation has every flag false, so no hint is due without a HUD or a player.
  if (!hud || !player) return s;
  s.bBattle = hud->isBattleMode() && live(hud->m_btnAtk.get());
  const platform::Button* next = hud->m_btnNextLevel.get();
  // The mode alone is not enough: the button must also be active in the hierarchy, so a hidden HUD
  // counts as neither in battle nor between levels.
  s.bBetweenLevels = !hud->isBattleMode() && next && live(&next->gameObject());
  if (const HandlerMob* mobs = HandlerMob::Instance()) s.bMobsOnMap = !mobs->getAllMob().empty();
  if (IActiveSkill* skill = player->AttachSkill()) {
    const auto* show = dynamic_cast<const SkillShowBase*>(&skill->skillComponent());
    s.bSkillReady = show && show->cdWaitTime() <= 0.0f;
  }
  s.gold = player->getTally(PlayerBev::TallyType::GOLD);
  s.cheapestProp = m_cheapestProp;
  if (const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance()) {
    // The cost stands in the row of the level to be reached: at crystal level 3 the row of level 4
    // is read. No such row gives 0.
    const CryStalLevelType* up = CryStalLevelConfig::Instance().findCryStalLevelType(checkpoint->CrystalLevel() + 1);
    s.crystalCost = up ? up->m_upgradeCost : 0;
  }
  return s;
}

void FirstRunHints::onFrameTick(float) {
  if (m_showing) {
    bool finished = false;
    setAlpha(m_fade.advance(engine().clock().gameTime(), m_fixedTime, m_fadeTime, finished));
    // Once the fade has finished, the tick goes on below, so the next due hint can appear in the
    // same frame.
    if (!finished) return;
    m_showing.reset();
    if (platform::SceneObject* bubble = m_bubble.get()) bubble->setActive(false);
  }
  // With every hint shown, the game is no longer read each frame.
  if (std::all_of(m_shown.begin(), m_shown.end(), [](bool b) { return b; })) return;
  if (const std::optional<FirstRunHint> hint = dueHint(observe(), m_shown)) show(*hint);
}

void FirstRunHints::show(FirstRunHint hint) {
  // Remembered as soon as it shows: quitting during the hint does not bring it back.
  HintBook::markShown(hint);
  // dueHint reads this copy, not the book; left unset, the same hint would come up again after its
  // fade.
  m_shown[static_cast<std::size_t>(hint)] = true;
  // Must be set before refreshText, which does nothing while no hint is showing.
  m_showing = hint;
  refreshText();
  if (platform::SceneObject* bubble = m_bubble.get()) bubble->setActive(true);
  m_fade.restart(engine().clock().gameTime());
  setAlpha(1.0f);
}

void FirstRunHints::refreshText() {
  platform::TextLabel* text = m_text.get();
  if (!text || !m_showing) return;
  const platform::Input* input = platform::Input::current();
  text->setText(MultiLanguage::LC(textKey(*m_showing, input && input->isTouch())));
}

void FirstRunHints::setAlpha(float alpha) {
  if (platform::Image* background = m_background.get()) {
    // Scales the captured alpha, not the current one, so repeated calls do not compound: a base of
    // 0.8 at half opacity gives 0.4 each time.
    background->setColor(glm::vec4(glm::vec3(m_backgroundColor), m_backgroundColor.a * alpha));
  }
  if (platform::TextLabel* text = m_text.get()) text->setColor(glm::vec4(glm::vec3(m_textColor), m_textColor.a * alpha));
}

}  // namespace cg
