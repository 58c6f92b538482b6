#pragma once
// The engine fixture with every component type and tree task of the game registered, as
// the game's own start-up registers them: for tests of game code.

#include "EngineFixture.h"

namespace cg::test {

class GameEngineFixture : public EngineFixture {
 protected:
  void registerComponents() override;
};

}  // namespace cg::test
