/*
 * Binds the mob component names to their classes and template fields. Role classes go through
 * addRole, which adds the three fields inherited from RoleBev and hands back the builder, so a
 * class can chain its own field after them; the other components are registered directly and get
 * no role fields.
 */
#include "actors/RegisterMobs.h"

#include "actors/Crasher.h"
#include "actors/CrystalBev.h"
#include "actors/DaoPianMobBev.h"
#include "actors/FollowMobBev.h"
#include "actors/MobBev.h"
#include "actors/MobMoveBev.h"
#include "actors/PlayerPropBev.h"
#include "actors/RoleRender.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg {

namespace {

using platform::Ref;
using platform::SceneObject;

/// The template fields every role subclass shares.
template <typename C>
platform::ComponentTypeBuilder<C> addRole(platform::ComponentRegistry& registry, const char* name) {
  // The member pointers belong to RoleBev while the builder is typed for C, so the field types are
  // spelled out rather than left to deduction. The template keyword is required because the
  // builder's type depends on C.
  auto builder = registry.add<C>(name);
  builder.template field<Ref<RoleRender>>("m_roleRender", &RoleBev::m_roleRender)
      .template field<Ref<SceneObject>>("m_gbFragmentRoot", &RoleBev::m_gbFragmentRoot)
      .template field<Ref<SceneObject>>("m_gbFrozen", &RoleBev::m_gbFrozen);
  return builder;
}

}  // namespace

void registerMobComponents(platform::ComponentRegistry& registry) {
  // A new RoleBev subclass should be registered through addRole too, or its templates could not
  // set the render child, fragment root and frozen overlay.
  addRole<MobBev>(registry, "MobBev").field("m_aiGameObj", &MobBev::m_aiGameObj);
  addRole<PlayerPropBev>(registry, "PlayerPropBev").field("m_aiGameObj", &PlayerPropBev::m_aiGameObj);
  registry.add<MobMoveBev>("MobMoveBev").field("m_scanIntervalAngle", &MobMoveBev::m_scanIntervalAngle);
  registry.add<FollowMobBev>("FollowMobBev")
      .field("m_initCount", &FollowMobBev::m_initCount)
      .field("m_headSprite", &FollowMobBev::m_headSprite)
      .field("m_tailSprite", &FollowMobBev::m_tailSprite);
  registry.add<DaoPianMobBev>("DaoPianMobBev");
  registry.add<Crasher>("Crasher").field("forceMultiply", &Crasher::forceMultiply);
  addRole<CrystalBev>(registry, "CrystalBev").field("m_gbCircle", &CrystalBev::m_gbCircle);
}

}  // namespace cg
