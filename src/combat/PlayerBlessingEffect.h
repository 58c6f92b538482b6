#pragma once
// The rising sparkle of a blessing: it follows the player, releases a few batches of
// particles around it, each particle rising and fading over its lifetime, and destroys
// itself once every batch has been released and every particle has faded.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <unordered_map>
#include <vector>

namespace cg {

class PlayerBlessingEffect : public platform::Component {
 public:
  /// The player whose position the sparkle follows.
  void setFollowPlayerObj(platform::SceneObject& playerGameObj) { m_playerGameObj = &playerGameObj; }
  /// Every batch released and every particle gone.
  bool isEnd() const { return m_batchCount <= 0 && m_dicEffectTime.empty(); }
  std::size_t liveParticles() const { return m_dicEffectTime.size(); }

  /// Template fields: the particle to copy (an inactive child with a sprite), the batches,
  /// particles per batch, seconds between batches, rising speed (units per second), a
  /// particle's lifetime (seconds) and the spawn area around the player.
  platform::Ref<platform::SceneObject> m_effectObj;
  int m_batchCount = 4;
  int m_oneCount = 5;
  float m_intervalTime = 0.2f;
  float m_speed = 1.5f;
  float m_upTime = 0.8f;
  float m_minX = -0.6f;
  float m_maxX = 0.6f;
  float m_minY = -0.4f;
  float m_maxY = 0.4f;

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  void createBatch(const glm::vec3& at);

  platform::Ref<platform::SceneObject> m_playerGameObj;
  double m_lastCreateTime = -1e9;
  std::unordered_map<platform::SceneObject*, float> m_dicEffectTime;
  std::vector<platform::SceneObject*> m_listScratch;
};

}  // namespace cg
