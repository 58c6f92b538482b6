/*
 * Connects the behaviour trees to the mob components. Conditions answer at once from the current
 * state, while most actions give their order in onStart and let onUpdate read from the component
 * whether it is still being carried out. Tasks that work on a mob share MobInput, which resolves
 * the tree's object to its components and remembers them. registerMobTasks at the end ties each
 * class and its fields to the names used in the trees.
 */
#include "actors/MobTasks.h"

#include "actors/FollowMobBev.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/MobBev.h"
#include "actors/MobMoveBev.h"
#include "actors/TaskSupport.h"
#include "config/MobAttrConfig.h"
#include "config/MobConfig.h"
#include "platform/behaviour/TaskRegistry.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace cg {

using platform::Action;
using platform::Conditional;
using platform::SceneObject;
using platform::SharedObject;
using platform::TaskStatus;
using NormalStateType = RoleData::NormalStateType;
using SkillState = IActiveSkill::SkillState;
using tasks::distanceSqr;
using tasks::inStateList;
using tasks::StartedSkill;
using tasks::status;

namespace {

/// Shared input of the mob tasks. The mob's components are looked up once per object:
/// trees tick every frame for every mob.
struct MobInput {
  SharedObject m_mobGameObj;
  SceneObject* mobObject() const { return m_mobGameObj.object(); }
  MobBev* mob() const {
    SceneObject* obj = mobObject();
    // The cached mob counts only while the object is the same and the component is still alive; if
    // the component was destroyed, the search runs again. A null object is answered without a
    // search.
    if (obj == m_cachedObj) {
      if (MobBev* m = m_cachedMob.get()) return m;
      if (!obj) return nullptr;
    }
    return lookUp(obj);
  }
  // Calls mob() first because that is what brings m_cachedMove up to date for the current object.
  // It also means that an object without a MobBev yields no move component.
  MobMoveBev* move() const { return mob() ? m_cachedMove.get() : nullptr; }

 private:
  // Apart from mob(), so that its cached answer is a few loads and no register spills.
  [[gnu::noinline]] MobBev* lookUp(SceneObject* obj) const {
    m_cachedObj = obj;
    m_cachedMob = obj ? obj->getComponent<MobBev>() : nullptr;
    m_cachedMove = obj ? obj->getComponent<MobMoveBev>() : nullptr;
    return m_cachedMob.get();
  }

  // Only compared, never dereferenced; the handles below tell whether the components still exist.
  mutable SceneObject* m_cachedObj = nullptr;
  mutable platform::Ref<MobBev> m_cachedMob;
  mutable platform::Ref<MobMoveBev> m_cachedMove;
};

/// The chain link of a mob, looked up once per object, not every tick: a link's
/// components never change.
class CachedFollow {
 public:
  FollowMobBev* of(SceneObject* obj) {
    // Compares through a handle rather than a raw pointer, so a new object at the address of a
    // destroyed one is not taken for the old one. A missing link is remembered as well, so mobs
    // outside a chain are searched once.
    if (m_followOf.get() != obj) {
      m_followOf = obj ? obj->ref() : platform::Ref<SceneObject>();
      m_follow = obj ? obj->getComponent<FollowMobBev>() : nullptr;
    }
    return obj ? m_follow.get() : nullptr;
  }

 private:
  platform::Ref<SceneObject> m_followOf;
  platform::Ref<FollowMobBev> m_follow;
};

class MobTask_FollowMobHasLast : public Conditional, public MobInput {
 public:
  TaskStatus onUpdate() override {
    FollowMobBev* follow = m_follow.of(mobObject());
    return status(follow && follow->hasLastMob());
  }

 private:
  CachedFollow m_follow;
};

class MobTask_HasActiveSkillCoolingComplete : public Conditional, public MobInput {
 public:
  TaskStatus onUpdate() override {
    const MobBev* m = mob();
    return status(m && m->hasActiveSkillCoolingComplete());
  }
};

class MobTask_HasAlivePlayer : public Conditional {
 public:
  TaskStatus onUpdate() override {
    const HandlerPlayer* players = HandlerPlayer::Instance();
    return status(players && players->hasAlivePlayer());
  }
};

// Reads the mob's configuration once when the task starts, and onUpdate repeats that answer. A mob
// without a type or attributes counts as not going for the crystal.
class MobTask_IsDirectAtkCrystal : public Conditional, public MobInput {
 public:
  void onStart() override {
    const MobBev* m = mob();
    const MobType* type = m ? m->getMobType() : nullptr;
    m_bIsDircetAtkCrystal = type && type->m_mobAttrType && type->m_mobAttrType->m_bIsDirectAtkCrystal;
  }
  TaskStatus onUpdate() override { return status(m_bIsDircetAtkCrystal); }
  bool m_bIsDircetAtkCrystal = false;
};

class MobTask_IsInRoleState : public Conditional, public MobInput {
 public:
  TaskStatus onUpdate() override {
    const MobBev* m = mob();
    return status(m && inStateList(m->getStateValue(), listStateType));
  }
  std::vector<NormalStateType> listStateType;
};

// Succeeds while the mob's special state is NONE and fails in every other special state, or
// without a mob. Trees have to read the result that way round.
class MobTask_IsInSpecialControlled : public Conditional, public MobInput {
 public:
  TaskStatus onUpdate() override {
    const MobBev* m = mob();
    return status(m && m->getSpecialStateType() == RoleData::SpecialStateType::NONE);
  }
};

// Turns the mob towards the nearer of player and prop and hands it that target. It returns Success
// in every case, even without a mob or a target, so it never holds up or breaks off a sequence.
class MobTask_BossRefreshDir : public Action, public MobInput {
 public:
  TaskStatus onUpdate() override {
    if (!m_mobBev) m_mobBev = mob();
    MobBev* m = m_mobBev.get();
    if (!m) return TaskStatus::Success;
    const glm::vec2 own(m->transform().position());
    const HandlerPlayer* players = HandlerPlayer::Instance();
    const HandlerPlayerProps* props = HandlerPlayerProps::Instance();
    SceneObject* p = players ? players->getNearPlayerGameObj(own) : nullptr;
    SceneObject* q = props ? props->getNearPropsGB(own) : nullptr;
    SceneObject* target = q;
    // The prop is the default, and the player replaces it only when strictly nearer. Without a
    // prop the player is taken, which may be null.
    if (!q || (p && distanceSqr(*q, m->gameObject()) > distanceSqr(*p, m->gameObject()))) target = p;
    if (target) {
      m->refreshAtkDir(glm::vec2(target->transform().position()) - own);
      m->TempBossTargetGB(target);
    }
    return TaskStatus::Success;
  }
  platform::Ref<MobBev> m_mobBev;
};

// Starts the skill once per run of the task, in onStart; onUpdate only reports how the started
// skill is getting on, so ticking does not cast again.
class MobTask_DoActiveSkill : public Action, public MobInput {
 public:
  void onStart() override {
    MobBev* m = mob();
    m_skillShowBase.set(m ? m->doActiveSkill() : nullptr);
  }
  TaskStatus onUpdate() override { return m_skillShowBase.progress(); }
  StartedSkill m_skillShowBase;
};

class MobTask_DoStroll : public Action, public MobInput {
 public:
  void onStart() override {
    m_mobMoveBev = move();
    if (MobMoveBev* mv = m_mobMoveBev.get()) mv->startStroll();
  }
  TaskStatus onUpdate() override {
    const MobMoveBev* mv = m_mobMoveBev.get();
    // Success means that the mob is strolling now, not that it has finished: the stroll goes on
    // after the task. It fails when startStroll refused, for instance because the last state was
    // STROLL and the current one is another.
    return status(mv && mv->isStroll());
  }
  platform::Ref<MobMoveBev> m_mobMoveBev;
};

// Orders the mob once to follow the chain mob found at the start, with nudging on. It runs until
// the move component leaves TO_TARGETGAMEOBJECT, by arriving, by the target's death or through
// another order.
class MobTask_FollowMobFollowLast : public Action, public MobInput {
 public:
  void onStart() override {
    SceneObject* obj = mobObject();
    if (!obj) return;
    FollowMobBev* follow = m_follow.of(obj);
    if (MobMoveBev* mv = move()) mv->moveToTarget(follow ? follow->getLastMob() : nullptr, m_range, true);
  }
  TaskStatus onUpdate() override {
    const MobMoveBev* mv = move();
    return mv && mv->isMovingToTarget() ? TaskStatus::Running : TaskStatus::Success;
  }
  float m_range = 0.0f;

 private:
  CachedFollow m_follow;
};

class MobTask_MoveToPlayer : public Action, public MobInput {
 public:
  void onStart() override {
    const MobBev* m = mob();
    MobMoveBev* mv = move();
    if (!m || !mv) return;
    // The m_range given in the tree counts only when m_bUseMaxSkillDistance is false, and the
    // default is true.
    mv->moveToPlayer(m_bUseMaxSkillDistance ? m->getMaxSkillDistance() : m_range);
  }
  TaskStatus onUpdate() override {
    const MobMoveBev* mv = move();
    // Has to come before the next test, which would report a mob that went over to strolling as
    // having arrived.
    if (mv && mv->isStroll()) return TaskStatus::Failure;
    return mv && mv->isMovingToPlayer() ? TaskStatus::Running : TaskStatus::Success;
  }
  float m_range = 0.0f;
  bool m_bUseMaxSkillDistance = true;
};

}  // namespace

// The strings are the names that the trees use for tasks and attributes, so renaming one here
// breaks the trees that mention it. A member without a field entry keeps its default, whatever the
// tree says.
void registerMobTasks(platform::TaskRegistry& registry) {
  registry.add<MobTask_FollowMobHasLast>("MobTask_FollowMobHasLast").field("m_mobGameObj", &MobInput::m_mobGameObj);
  registry.add<MobTask_HasActiveSkillCoolingComplete>("MobTask_HasActiveSkillCoolingComplete")
      .field("m_mobGameObj", &MobInput::m_mobGameObj);
  registry.add<MobTask_HasAlivePlayer>("MobTask_HasAlivePlayer");
  registry.add<MobTask_IsDirectAtkCrystal>("MobTask_IsDirectAtkCrystal").field("m_mobGameObj", &MobInput::m_mobGameObj);
  registry.add<MobTask_IsInRoleState>("MobTask_IsInRoleState")
      .field("m_mobGameObj", &MobInput::m_mobGameObj)
      .field("listStateType", &MobTask_IsInRoleState::listStateType);
  registry.add<MobTask_IsInSpecialControlled>("MobTask_IsInSpecialControlled")
      .field("m_mobGameObj", &MobInput::m_mobGameObj);
  registry.add<MobTask_BossRefreshDir>("MobTask_BossRefreshDir").field("m_mobGameObj", &MobInput::m_mobGameObj);
  registry.add<MobTask_DoActiveSkill>("MobTask_DoActiveSkill").field("m_mobGameObj", &MobInput::m_mobGameObj);
  registry.add<MobTask_DoStroll>("MobTask_DoStroll").field("m_mobGameObj", &MobInput::m_mobGameObj);
  registry.add<MobTask_FollowMobFollowLast>("MobTask_FollowMobFollowLast")
      .field("m_mobGameObj", &MobInput::m_mobGameObj)
      .field("m_range", &MobTask_FollowMobFollowLast::m_range);
  registry.add<MobTask_MoveToPlayer>("MobTask_MoveToPlayer")
      .field("m_mobGameObj", &MobInput::m_mobGameObj)
      .field("m_range", &MobTask_MoveToPlayer::m_range)
      .field("m_bUseMaxSkillDistance", &MobTask_MoveToPlayer::m_bUseMaxSkillDistance);
}

}  // namespace cg
