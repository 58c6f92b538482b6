/*
 * Hands the engine boot the game's own component registration.
 */
#include "GameEngineFixture.h"

#include "app/GameBoot.h"

namespace cg::test {

void GameEngineFixture::registerComponents() { app::registerAllComponents(); }

}  // namespace cg::test
