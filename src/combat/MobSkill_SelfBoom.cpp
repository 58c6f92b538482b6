/*
 * Plays a countdown as a tween sequence whose last step is the blast. castSkill builds the
 * sequence from one colour step per entry of m_listJumpColor and appends explode() as its
 * callback. Meanwhile the frame tick checks the target's distance and drives the swelling and the
 * ring from its own clock, m_countdownAge. Losing the target kills the sequence and restores the
 * looks, while explode() hits what it finds in range and then asks for the mob's own death.
 */
#include "combat/MobSkill_SelfBoom.h"

#include "actors/RoleBev.h"
#include "actors/RoleRender.h"
#include "combat/CombatVisuals.h"
#include "combat/SkillAudio.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace cg {

void MobSkill_SelfBoom::loadSkillData() {
  if (!m_skillType) return;
  m_boomRange = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_BoomDistance, true)) * 0.01f;
  // Length of one colour step, not of the whole countdown: 100 in the record gives 0.1, and 23
  // steps then take 2.3 seconds.
  m_intervalTime = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_IntervalTime, true)) * 0.001f;
  m_boomEffectRes = m_skillType->getStr(ValueContainer::SkillKey_BoomEffectRes, false);
  m_boomAudio = loadSkillClip(m_skillType->getStr(ValueContainer::SkillKey_Audio, false));
}

// Kept well inside the blast so the target has some way to go before the countdown stops: a range
// of 3 gives 1.5. A small range of 1.2 would give -0.3, so the floor of 0.5 applies.
float MobSkill_SelfBoom::getSkillDistance() const { return std::max(0.5f, m_boomRange - 1.5f); }

// Gives null when the role, its render or the sprite is missing; callers then skip the colouring.
platform::SpriteRenderer* MobSkill_SelfBoom::spriteRenderer() const {
  const auto* role = getComponent<RoleBev>();
  RoleRender* render = role ? role->m_roleRender.get() : nullptr;
  return render ? render->getComponent<platform::SpriteRenderer>() : nullptr;
}

SkillShowBase::CastRes MobSkill_SelfBoom::castSkill() {
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  if (!distanceCanDoSkill()) return CastRes::NOT_IN_CAST_DISTANCE;
  m_skillState = SkillState::SKILL_CAST;
  m_countdownAge = 0.0f;
  m_accumulateSequence = platform::Tween::sequence(*this);
  if (platform::SpriteRenderer* sprite = spriteRenderer()) {
    for (const float v : m_listJumpColor) {
      // Green and blue share the value v, so 1 is the untinted colour, 0.65 a light red and 0 full
      // red.
      m_accumulateSequence.append(platform::Tween::to(
          *this, [sprite] { return sprite->color(); }, [sprite](const glm::vec4& c) { sprite->setColor(c); },
          glm::vec4(1.0f, v, v, 1.0f), m_intervalTime));
    }
  } else {
    // With no sprite to colour, an empty wait of the same total length keeps the blast at the same
    // moment.
    m_accumulateSequence.appendInterval(m_intervalTime * static_cast<float>(m_listJumpColor.size()));
  }
  m_accumulateSequence.appendCallback([this] { explode(); });
  showBlastRing(true, 0.0f);
  return CastRes::SUCCESS;
}

void MobSkill_SelfBoom::onFrameTick(float deltaTime) {
  updateTimers(deltaTime);
  if (m_skillState != SkillState::SKILL_CAST) return;
  if (!targetInRange()) {
    abortCountdown();
    return;
  }
  m_countdownAge += deltaTime;
  const float total = m_intervalTime * static_cast<float>(m_listJumpColor.size());
  // At 0.1 per step, an age of 1.15 out of 2.3 gives a progress of 0.5. A total of zero counts as
  // finished, which avoids dividing by it.
  showBlastRing(true, total > 0.0f ? m_countdownAge / total : 1.0f);
}

bool MobSkill_SelfBoom::targetInRange() const {
  const RoleBev* owner = selfRoleBev();
  // A target that is gone is no target: the countdown stops rather than measuring to
  // wherever the last one was.
  const platform::SceneObject* target = owner ? owner->getTargetGameObj() : nullptr;
  if (!target || !target->activeInHierarchy()) return false;
  const glm::vec2 d = glm::vec2(target->transform().position()) - glm::vec2(transform().position());
  // Compares squares to spare a square root; the edge itself counts as inside. With a range of 3,
  // an offset of (2, 2) gives 8 against 9 and is in, while (3, 1) gives 10 and is out.
  return d.x * d.x + d.y * d.y <= m_boomRange * m_boomRange;
}

void MobSkill_SelfBoom::abortCountdown() {
  // Killed before the colour is restored, since a running sequence would tint the body again and
  // still reach explode().
  m_accumulateSequence.kill();
  if (platform::SpriteRenderer* sprite = spriteRenderer()) sprite->setColor(glm::vec4(1.0f));
  showBlastRing(false, 0.0f);
  // Goes straight back to NONE with no cool-down, so the countdown can start afresh as soon as the
  // cast distance allows.
  m_skillState = SkillState::NONE;
}

void MobSkill_SelfBoom::explode() {
  const glm::vec2 own(transform().position());
  showBlastRing(false, 0.0f);
  playEffectAt(m_boomEffectRes, own);
  playSkillClip(m_boomAudio, transform().position() - glm::vec3(0.0f, 0.0f, 7.0f));
  // A hit may destroy this skill; the loop then leaves without touching a member again.
  const platform::Ref<MobSkill_SelfBoom> self(this);
  for (const platform::Ref<platform::SceneObject>& ref :
       m_targets.find(own, m_boomRange, MobSkillTargets::maskOfLayer(c_blastLayer))) {
    platform::SceneObject* target = ref.get();
    // An earlier hit of the same blast may have removed this one.
    if (!target) continue;
    auto dic = std::make_shared<HitValueDic>();
    (*dic)[std::string(HitValueKey_AtkDir)] = glm::vec2(target->transform().position()) - own;
    doHitEffect(target, std::move(dic));
    if (!self) return;
  }
  // Comes after the loop so that the victims are hit before the mob's own death is handled.
  if (auto* onHit = getComponent<IOnHit>()) onHit->doKill(true);
}

void MobSkill_SelfBoom::reset() {
  SkillShowBase::reset();
  // Stops a pending blast from going off after the reset.
  m_accumulateSequence.kill();
  m_countdownAge = 0.0f;
  if (platform::SpriteRenderer* sprite = spriteRenderer()) sprite->setColor(glm::vec4(1.0f));
  showBlastRing(false, 0.0f);
}

void MobSkill_SelfBoom::showBlastRing(bool show, float progress) {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  // The body swells as the countdown runs out.
  if (const auto* role = getComponent<RoleBev>(); role && role->m_roleRender) {
    // Grows the body from 1.0 to 1.3 and puts it back to 1.0 when hidden. This stands before the
    // ring lookup so that a mob without a ring still swells and shrinks back.
    role->m_roleRender->transform().setLocalScale(glm::vec3(show ? 1.0f + 0.3f * p : 1.0f));
  }
  platform::SceneObject* ring = gameObject().findInDescendants(c_blastRingName);
  if (!ring) return;
  ring->setActive(show);
  if (!show) return;
  // The circle grows in to the blast's size and brightens.
  const float scale = m_boomRange * 2.0f * (0.85f + 0.15f * p) / c_blastRingDrawnDiameter;
  // For a range of 3 the scale runs from 6 * 0.85 / 5 = 1.02 to 6 / 5 = 1.2, where the sprite's
  // width equals the blast's diameter.
  ring->transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
  if (auto* sprite = ring->getComponent<platform::SpriteRenderer>()) {
    sprite->setColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.55f + 0.45f * p));
  }
}

}  // namespace cg
