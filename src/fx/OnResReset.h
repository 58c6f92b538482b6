#pragma once
// Implemented by components that need a fresh state when the pool hands their object
// out again (a projectile, a muzzle-flash hider). Objects the pool makes new do not
// get the call.

namespace cg {

class OnResReset {
 public:
  virtual ~OnResReset() = default;
  virtual void onReset() = 0;
};

}  // namespace cg
