#include "actors/DropGoldAbsorb.h"

#include "actors/PlayerBev.h"
#include "fx/ResPool.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace cg {

int DropGoldAbsorb::pieceValue(int currLevel) {
  return currLevel > c_bonusFromLevel ? c_pieceGold + c_bonusGold : c_pieceGold;
}

bool DropGoldAbsorb::absorbStep(std::vector<platform::Ref<platform::SceneObject>>& listGolds, float deltaTime,
                                int currLevel, PlayerBev* player) {
  if (listGolds.empty()) return true;
  ResPool* pool = ResPool::Instance();
  // Compacted in place: the walk never sees a piece twice and allocates nothing.
  auto arrived = [&](const platform::Ref<platform::SceneObject>& ref) {
    platform::SceneObject* gold = ref.get();
    if (gold == nullptr) return true;  // destroyed elsewhere (scene unload): nothing to pay
    glm::vec2 p(gold->transform().position());
    const float len = glm::length(p);
    // A piece exactly at the origin has no direction and is simply collected.
    if (len > 0.0f) p -= p / len * (c_absorbSpeed * deltaTime);
    gold->transform().setPosition(glm::vec3(p, 0.0f));
    if (glm::dot(p, p) >= 1.0f) return false;
    if (player != nullptr) player->addTally(PlayerBev::TallyType::GOLD, pieceValue(currLevel));
    if (pool != nullptr) {
      pool->delObj(gold);
    } else {
      gold->destroy();
    }
    return true;
  };
  listGolds.erase(std::remove_if(listGolds.begin(), listGolds.end(), arrived), listGolds.end());
  return false;
}

}  // namespace cg
