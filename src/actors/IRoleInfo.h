#pragma once
// What skills ask of anything that can be targeted: whether it still counts as alive.
// Implemented by every role and by the map's breakables, found on a scene object with
// getComponent<IRoleInfo>().

namespace cg {

class IRoleInfo {
 public:
  virtual ~IRoleInfo() = default;
  virtual bool isAlive() const = 0;
};

}  // namespace cg
