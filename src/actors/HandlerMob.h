#pragma once
// The mobs of a level: creates them for the portals and the split skill, keeps the
// living ones in spawn order, recycles dead ones into per-resource pools, answers
// distance queries for skills and props, and ends the level's battle once no portal is
// open and no mob is left.

#include "actors/MobGrid.h"
#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"

#include <glm/vec2.hpp>

#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace cg {

struct MobType;

class HandlerMob : public HandlerBase, public SingleInstance<HandlerMob> {
 public:
  /// Spawns a mob of `mobType` at `spawnPos` (a whole chain for chain mobs, all on that
  /// point) and returns the (leading) mob, or nullptr (logged) when the type's records
  /// or template are missing.
  platform::SceneObject* spawnMob(const MobType& mobType, const glm::vec2& spawnPos);
  /// A pooled object of the type's resource, activated, or a new one under `mapTrans`.
  platform::SceneObject* getInitGameObj(const MobType& mobType, platform::SceneObject* mapTrans);

  /// Forgets a dying mob (id map and list).
  void onMobDie(platform::SceneObject& mobGB, int mobId);
  /// Forgets the mob and keeps its object in the pool of `resId`.
  void recycle(platform::SceneObject& mobGB, int mobId, int resId);
  /// The living mob with that id, or nullptr.
  platform::SceneObject* getMobGameObj(int mobId) const;
  void delMobId(int mobId) { m_dicMobId2GameObj.erase(mobId); }

  /// The nearest active, living mob (by truncated squared distance; ties go to the
  /// earlier spawned), or nullptr.
  platform::SceneObject* getNearMob(const glm::vec2& findPos);
  /// True and the nearest mob's position, or false.
  bool getNearMobPos(const glm::vec2& startPos, glm::vec2& nearPos);
  /// A uniformly drawn entry of the list (alive or not), or nullptr when it is empty.
  platform::SceneObject* getRandomMob() const;
  const std::vector<platform::Ref<platform::SceneObject>>& getAllMob() const { return m_mobList; }
  /// Active, living mobs whose truncated squared distance to `pos` is below range², in
  /// spawn order.
  std::vector<platform::SceneObject*> getRangeMobs(const glm::vec2& pos, float range);
  /// The same into `out` (cleared first), allocating nothing once `out` has grown.
  void getRangeMobs(const glm::vec2& pos, float range, std::vector<platform::SceneObject*>& out);

  /// Recycles every living mob at once and empties the list and the id map.
  void clearAllMob();
  void resetBattleData() override;

  /// A level's battle is running (skills deal hit effects only then).
  bool BBattleing() const { return m_bBattleing; }
  /// Idle objects of a resource (tools and tests).
  std::size_t pooledCount(int resId) const;

 protected:
  /// Publishes the handler and makes sure the battle world has its health-bar manager.
  void onCreate() override;
  void onDestroy() override { withdrawInstance(); }
  void onFrameTick(float deltaTime) override;

 private:
  void checkMobList();
  void listMob(platform::SceneObject& obj, const MobType& mobType);
  void forget(platform::SceneObject& mobGB, int mobId);
  MobGrid& grid();

  bool m_bBattleing = false;
  std::vector<platform::Ref<platform::SceneObject>> m_mobList;
  std::unordered_map<int, platform::Ref<platform::SceneObject>> m_dicMobId2GameObj;
  /// Template paths that were found, and the path of each resource id.
  std::map<std::string, bool, std::less<>> m_dicPrefab;
  std::unordered_map<int, std::string> m_dicResId2Prefab;
  std::unordered_map<int, std::deque<platform::Ref<platform::SceneObject>>> m_dicMobPool;
  std::vector<platform::Ref<platform::SceneObject>> m_listScratch;
  MobGrid m_grid;
  std::uint64_t m_nextSpawnSequence = 1;
};

}  // namespace cg
