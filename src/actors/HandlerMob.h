#pragma once
// The mobs of a level: spawning, pooling and the end-of-level check come with the mob
// subsystem.

#include "core/HandlerBase.h"
#include "core/SingleInstance.h"

namespace cg {

class HandlerMob : public HandlerBase, public SingleInstance<HandlerMob> {
 public:
  void resetBattleData() override {}

 protected:
  void onCreate() override { publishInstance(); }
};

}  // namespace cg
