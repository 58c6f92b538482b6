/*
 * Turns a mob's drop list into objects in the battle. doDieDrop takes a pooled object for each
 * usable entry, places it, lets makeCollectable settle how it is collected and then starts its
 * fling. The gold sink is a single callback shared by all callers: setGoldSink replaces the
 * previous one, and an empty sink is allowed.
 */
#include "actors/DropSpawner.h"

#include "actors/DropActionBev.h"
#include "actors/DropPickUpBev.h"
#include "actors/MobBev.h"
#include "config/ItemConfig.h"
#include "config/MobConfig.h"
#include "core/base/BattleState.h"
#include "fx/ResPool.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <utility>

namespace cg {

namespace {

DropSpawner::GoldSink& goldSink() {
  static DropSpawner::GoldSink s_sink;
  return s_sink;
}

// Drops appear within half a unit up and right of the mob, so several do not stack.
constexpr float c_scatter = 0.5f;
// The fling direction wobbles a little so drops of one kill fan out.
constexpr float c_dirWobble = 0.05f;

}  // namespace

void DropSpawner::setGoldSink(GoldSink sink) { goldSink() = std::move(sink); }

void DropSpawner::doDieDrop(MobBev& mob, const glm::vec2& dir) {
  const MobType* mobType = mob.getMobType();
  ResPool* pool = ResPool::Instance();
  if (mobType == nullptr || pool == nullptr) return;
  platform::SceneObject* parent = nullptr;
  if (BattleState* battle = BattleState::Instance()) parent = battle->getMapGameObj();
  if (parent == nullptr) parent = mob.gameObject().parent();
  platform::Random& random = platform::Random::engine();
  const glm::vec3 mobPos = mob.transform().position();
  for (int itemId : mobType->m_dropItems) {
    const std::optional<ItemType> item = ItemConfig::Instance().findItemType(itemId);
    if (!item || item->m_dropObj.empty()) continue;
    platform::SceneObject* obj = pool->createObj(item->m_dropObj, parent);
    if (obj == nullptr) continue;  // the pool has logged the missing template
    // Two statements fix the order of the draws; as arguments of one call they could be evaluated
    // either way round. With the mob at x = 3 and u = 0.4 the drop appears at x = 3.2.
    const float u = random.value();
    const float v = random.value();
    obj->transform().setPosition(glm::vec3(mobPos.x + u * c_scatter, mobPos.y + v * c_scatter, mobPos.z));
    makeCollectable(*obj, itemId);
    ItemDropActionBev* action = obj->getComponent<ItemDropActionBev>();
    if (action == nullptr) action = obj->addComponent<ItemDropActionBev>();
    const float a = random.range(-c_dirWobble, c_dirWobble);
    const float b = random.range(-c_dirWobble, c_dirWobble);
    // At 8 units per second, losing 12 per second, a drop stops after about 0.67 s, roughly 2.7
    // units away.
    action->initData(dir + glm::vec2(a, b), c_flingSpeed, c_flingDelSpeed);
  }
}

DropPickUpBev* DropSpawner::makeCollectable(platform::SceneObject& drop, int itemId) {
  // Gold returns nullptr with or without a sink, so nullptr does not mean failure.
  if (itemId == ItemConfig::c_itemGold) {
    if (const GoldSink& sink = goldSink()) sink(drop);
    return nullptr;
  }
  DropPickUpBev* pickUp = drop.getComponent<DropPickUpBev>();
  if (pickUp == nullptr) pickUp = drop.addComponent<DropPickUpBev>();
  // Set even on a kept pick-up, because a pooled object can still carry the id of its last use.
  pickUp->m_itemId = itemId;
  return pickUp;
}

}  // namespace cg
