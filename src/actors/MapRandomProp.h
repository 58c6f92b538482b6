#pragma once
// A random decoration: of several alternative children only one, drawn by weight, is
// kept when the map is made; the others are destroyed.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <vector>

namespace cg {

class MapRandomProp : public platform::Component {
 public:
  struct RandomEntry {
    platform::Ref<platform::SceneObject> m_gameObj;
    int m_probability = 0;
  };

  /// The entry that a draw `a` in 0 .. sum of weights picks: the first whose weight is at
  /// least the remaining `a` (so the first entry also wins a = 0). The last entry when
  /// none qualifies (only with negative weights); 0 for an empty list.
  static std::size_t chooseIndex(const std::vector<RandomEntry>& entries, int a);

  /// Template field: the alternatives with their weights.
  std::vector<RandomEntry> m_listRandomGameObj;

 protected:
  void onCreate() override;
};

}  // namespace cg
