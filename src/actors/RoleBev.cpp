/*
 * Carries an actor through creation, damage and death. A hit enters through doDamage and onHit,
 * which lowers the current HP, shows the flash and number, and calls onDie once the HP is used up;
 * doKill goes to onDie directly. Attributes and states live in the RoleData object, while imposed
 * velocities sit in a list of shared cells that effects rewrite and getSpecialSpeed adds up. init
 * must run before attributes are set, because it replaces the RoleData. The file also registers
 * RoleBev and RoleRender and compiles the latter's anchor list.
 */
#include "actors/RoleBev.h"

#include "actors/Crasher.h"
#include "actors/HitValues.h"
#include "actors/IBuffEffectCtrl.h"
#include "actors/MobBev.h"
#include "actors/ISkillControlEffectCtrl.h"
#include "actors/RoleRender.h"
#include "fx/DamageNumbers.h"
#include "fx/HitFlash.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHud.h"
#include "ui/HpHudMgr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace cg {

using platform::Ref;
using platform::SceneObject;

// The data exists from construction on, so the attribute and state accessors, which dereference it
// unchecked, work even before init.
RoleBev::RoleBev() : m_roleData(std::make_unique<RoleData>()) {}

RoleBev::~RoleBev() = default;

void RoleBev::doDamage(const HitValues& hitValues) { onHit(hitValues); }

void RoleBev::doKill(bool forceCrash) { onDie(nullptr, forceCrash); }

void RoleBev::onCreate() {
  init();
  // Both objects are optional: a template that leaves them unset simply has nothing to hide.
  if (SceneObject* root = m_gbFragmentRoot.get()) root->setActive(false);
  if (SceneObject* frozen = m_gbFrozen.get()) frozen->setActive(false);
}

void RoleBev::init() {
  // Values written to the old object are lost here, so a subclass sets its attributes after
  // calling this base version.
  m_roleData = std::make_unique<RoleData>();
  m_buffEffectCtrl = getComponent<IBuffEffectCtrl>();
  m_skillControlEffectCtrl = getComponent<ISkillControlEffectCtrl>();
  m_specialSpeed.clear();
  m_roleData->initAttrValue(AttrType::MOVE_CUT_SPEED, 60);
}

void RoleBev::onDestroy() { releaseHpHud(); }

void RoleBev::releaseHpHud() {
  // Death and destruction both come through here. The reset at the end makes the second call find
  // no bar, so one bar is not handed back twice; it also happens when the manager is already gone.
  HpHud* hud = m_hpHud.get();
  HpHudMgr* mgr = HpHudMgr::Instance();
  if (hud && mgr) mgr->removeHpHud(*hud);
  m_hpHud.reset();
}

void RoleBev::setRoleState(NormalStateType stateType, bool bForce) {
  if (getStateValue() == NormalStateType::DEAD && !bForce) return;
  m_roleData->setStateValue(stateType);
}

void RoleBev::refreshAtkDir(const glm::vec2& dir) {
  m_atkDir = dir;
  // The angle is measured from the positive x axis: (1, 0) gives 0 degrees, (0, 1) gives 90 and
  // (-1, 0) gives 180. The length of dir does not affect it, and m_atkDir keeps dir unnormalised.
  const float degrees = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float>;
  transform().setEulerAngles(glm::vec3(0.0f, 0.0f, degrees));
}

void RoleBev::refreshTargetPos(const glm::vec2& pos) {
  const glm::vec2 d = pos - glm::vec2(transform().position());
  // Compares squared lengths, which saves a root: an offset of (0.6, 0.6) gives 0.72 and keeps the
  // old aim, while (1, 0) gives exactly 1 and turns the actor.
  if (d.x * d.x + d.y * d.y >= 1.0f) refreshAtkDir(d);
}

void RoleBev::addRoleAttrValue(AttrLevelType level, AttrType type, int delta) {
  if (level == AttrLevelType::MAX) {
    // A maximum stops at 0 (a slow of 90 on a speed of 60 is a standstill, not a walk
    // backwards); what lies below is kept as a shortfall, so taking the change back
    // returns the maximum it had.
    const int oldMax = getRoleAttrValue(AttrLevelType::MAX, type);
    // Works on the unclamped maximum, in long long so that the sum cannot overflow. From 60, a
    // change of -90 gives raw -30: maximum 0, shortfall 30. A following +50 gives 0 - 30 + 50 =
    // 20, and +40 more brings back 60.
    const long long raw = static_cast<long long>(oldMax) - m_roleData->getMaxShortfall(type) + delta;
    const int newMax = raw < 0 ? 0 : static_cast<int>(std::min<long long>(raw, INT_MAX));
    setRoleAttrValue(AttrLevelType::MAX, type, newMax);
    // Has to follow the write of the maximum, because setAttrValue on MAX resets the shortfall to
    // 0.
    m_roleData->setMaxShortfall(type, raw < 0 ? static_cast<int>(std::min<long long>(-raw, INT_MAX)) : 0);
    const int curr = getRoleAttrValue(AttrLevelType::CURR, type);
    if (delta >= 1) {
      // Raised by what the maximum really gained: a change that only pays back the
      // shortfall adds nothing.
      setRoleAttrValue(AttrLevelType::CURR, type, curr + (newMax - oldMax));
    } else if (curr > newMax) {
      setRoleAttrValue(AttrLevelType::CURR, type, newMax);
    }
  } else {
    const int sum = getRoleAttrValue(level, type) + delta;
    // With CURR 50 and MAX 60, +20 is cut to 60, while -70 is stored as -20.
    setRoleAttrValue(level, type, std::min(sum, getRoleAttrValue(AttrLevelType::MAX, type)));
  }
}

RoleBev::SpecialSpeedCell RoleBev::getNewSpecialSpeed() {
  // Ownership is shared: a cell stays in the sum until removeSpecialSpeed takes it out, even if
  // the effect has dropped its own pointer.
  auto cell = std::make_shared<glm::vec2>(0.0f);
  m_specialSpeed.push_back(cell);
  return cell;
}

void RoleBev::removeSpecialSpeed(const SpecialSpeedCell& cell) {
  // Shared pointers compare by address, so two cells with the same velocity are told apart. One
  // call takes out one entry; a cell pushed twice needs two.
  const auto it = std::find(m_specialSpeed.begin(), m_specialSpeed.end(), cell);
  if (it != m_specialSpeed.end()) m_specialSpeed.erase(it);
}

glm::vec2 RoleBev::getSpecialSpeed() const {
  glm::vec2 sum(0.0f);
  for (const SpecialSpeedCell& cell : m_specialSpeed) sum += *cell;
  return sum;
}

void RoleBev::onHit(const HitValues& hitValues) {
  const int hp = getRoleAttrValue(AttrLevelType::CURR, AttrType::HP);
  // Capping at the remaining HP makes the equality below the death test: 30 HP hit for 50 gives
  // dmg 30 and is lethal, hit for 10 it leaves 20. The number shown is also the capped one.
  const int dmg = std::min(hitValues.value, hp);
  setRoleAttrValue(AttrLevelType::CURR, AttrType::HP, hp - dmg);
  // A dead actor at 0 HP is "used up" by every further hit; dying again would run the
  // death work (drops, fission, the on-die action) twice.
  const bool lethal = dmg == hp && getStateValue() != NormalStateType::DEAD;
  if (dmg > 0) showHitFeedback(hitValues, dmg, lethal);
  if (lethal) onDie(&hitValues, false);
  // Fetched only after onDie, which gives the bar back and clears the reference, so a lethal hit
  // does not touch a returned bar.
  if (HpHud* hud = m_hpHud.get()) hud->refreshHP(hp - dmg, getRoleAttrValue(AttrLevelType::MAX, AttrType::HP));
}

void RoleBev::showHitFeedback(const HitValues& hitValues, int dmg, bool lethal) {
  if (RoleRender* render = m_roleRender.get()) HitFlash::flash(render->gameObject());
  using Kind = DamageNumbers::Kind;
  // Later assignments win: DEFENDER overrides LETHAL, which overrides SPECIAL and NORMAL.
  Kind kind = hitValues.m_bSpecial ? Kind::SPECIAL : Kind::NORMAL;
  if (lethal) kind = Kind::LETHAL;
  // Mobs are what the player hits; every other role is on the player's side.
  if (!getComponent<MobBev>()) kind = Kind::DEFENDER;
  DamageNumbers::show(dmg, hitValues.hitPos().value_or(glm::vec2(transform().position())), kind);
}

void RoleBev::onDie(const HitValues* hitValues, bool) {
  // DEAD is set before the action runs, so a further hit caused by the action is not counted as
  // lethal again.
  setRoleState(NormalStateType::DEAD, false);
  if (ISkillControlEffectCtrl* ctrl = m_skillControlEffectCtrl.get()) ctrl->stopAllSkillControlEffect();
  if (hitValues && m_onDieAction) {
    // A copy: the action may clear or replace itself.
    const auto action = m_onDieAction;
    action();
  }
  releaseHpHud();
}

namespace {

using PosTypeEnum = RoleRender::PosTypeEnum;

// "m_listPosInfo": [ { "m_posTypeEnum": 3, "m_posGameObj": "Render/HudPos" }, ... ]
bool compilePosInfoList(const nlohmann::json& j, platform::CompiledField& out, std::string& error) {
  if (!j.is_array()) {
    error = "expected an array of { \"m_posTypeEnum\": kind, \"m_posGameObj\": path }";
    return false;
  }
  std::vector<PosTypeEnum> kinds;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    const std::string at = "[" + std::to_string(i) + "]: ";
    if (!e.is_object() || !e.contains("m_posTypeEnum") || !e.contains("m_posGameObj") || e.size() != 2) {
      error = at + "expected exactly the keys \"m_posTypeEnum\" and \"m_posGameObj\"";
      return false;
    }
    int kind = 0;
    // Decoding comes first so that the range test sees a real number. 3 passes and 4 is refused;
    // the message set below replaces the decoder's, so the author learns which entry is wrong.
    if (!platform::FieldCodec<int>::decode(e["m_posTypeEnum"], kind, error) || kind < 0 ||
        kind > static_cast<int>(PosTypeEnum::HUD_POS)) {
      error = at + "\"m_posTypeEnum\": expected an anchor kind 0..3 (NONE, GUN_MUZZLE, GUN_MUZZLE_EFFECT, HUD_POS)";
      return false;
    }
    if (!e["m_posGameObj"].is_string()) {
      error = at + "\"m_posGameObj\": expected a relative path (string)";
      return false;
    }
    kinds.push_back(static_cast<PosTypeEnum>(kind));
    paths.push_back(e["m_posGameObj"].get<std::string>());
  }
  out.refPaths = std::move(paths);
  // Holds its own copy of the kinds, and relies on targets arriving in the order of refPaths to
  // pair each object with its kind.
  out.applyRefs = [kinds](platform::Component& c, const std::vector<SceneObject*>& targets, std::string&) {
    auto& render = static_cast<RoleRender&>(c);
    render.m_listPosInfo.clear();
    for (std::size_t i = 0; i < targets.size(); ++i) render.m_listPosInfo.push_back({kinds[i], Ref(targets[i])});
    return true;
  };
  return true;
}

}  // namespace

void registerActorsRoleComponents(platform::ComponentRegistry& registry) {
  registry.add<RoleRender>("RoleRender").customField("m_listPosInfo", compilePosInfoList);
  registry.add<RoleBev>("RoleBev")
      .field("m_roleRender", &RoleBev::m_roleRender)
      .field("m_gbFragmentRoot", &RoleBev::m_gbFragmentRoot)
      .field("m_gbFrozen", &RoleBev::m_gbFrozen);
}

void RoleBev::crashRender(const HitValues* hitValues) {
  glm::vec2 crashPos(transform().position());
  if (hitValues) {
    if (const auto hitPos = hitValues->hitPos()) crashPos = *hitPos;
  }
  // Without a render child, or without a Crasher on it, nothing breaks apart and the death goes on
  // as usual.
  if (RoleRender* render = m_roleRender.get()) {
    if (auto* crasher = render->getComponent<Crasher>()) crasher->Crash(crashPos, false);
  }
}

void RoleBev::reviveFragments() {
  if (RoleRender* render = m_roleRender.get()) {
    if (auto* crasher = render->getComponent<Crasher>()) crasher->revival();
  }
}

}  // namespace cg
