#include "RenderFixture.h"

namespace cg::test {
namespace {

using platform::Camera;

TEST_F(RenderFixture, CameraMapsWorldToScreenForAWindowOfAnySize) {
  // 720 pixels high showing 7.2 units: 100 pixels per unit, the origin of the screen at
  // the bottom-left corner, the camera's position at the centre.
  device().setOutputSize({1280, 720});
  Camera* camera = addCamera({2.0f, 1.0f}, 3.6f);
  EXPECT_FLOAT_EQ(camera->pixelsPerUnit(renderer().outputSize()), 100.0f);
  const glm::vec2 centre = camera->worldToScreen(glm::vec3(2.0f, 1.0f, 0.0f));
  EXPECT_FLOAT_EQ(centre.x, 640.0f);
  EXPECT_FLOAT_EQ(centre.y, 360.0f);
  const glm::vec2 p = camera->worldToScreen(glm::vec3(3.5f, -0.5f, 0.0f));
  EXPECT_FLOAT_EQ(p.x, 790.0f);
  EXPECT_FLOAT_EQ(p.y, 210.0f);

  // A wider window shows more world sideways, the same height.
  device().setOutputSize({1000, 360});
  EXPECT_FLOAT_EQ(camera->pixelsPerUnit(renderer().outputSize()), 50.0f);
  const glm::vec3 back = camera->screenToWorld(glm::vec2(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(back.x, 2.0f - 10.0f);
  EXPECT_FLOAT_EQ(back.y, 1.0f - 3.6f);
}

TEST_F(RenderFixture, ScreenToWorldInvertsWorldToScreen) {
  device().setOutputSize({1366, 768});
  Camera* camera = addCamera({-4.25f, 7.5f}, 6.0f);
  for (const glm::vec3 world : {glm::vec3(0.0f), glm::vec3(-10.0f, 3.0f, 0.0f), glm::vec3(2.5f, 11.0f, 0.0f)}) {
    const glm::vec3 back = camera->screenToWorld(camera->worldToScreen(world));
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
  }
}

TEST_F(RenderFixture, MainCameraIsTheFirstLiveOneAndNoCameraDrawsNoWorld) {
  addSprite("Gem", "SpriteAtlas/DemoShapes:gem", {0.0f, 0.0f});
  step();
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(renderer().stats().spritesDrawn, 0);

  Camera* first = addCamera();
  Camera* second = addCamera({100.0f, 0.0f});
  EXPECT_EQ(Camera::main(), first);
  step();
  EXPECT_EQ(renderer().stats().spritesDrawn, 1);
  first->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), second);
  step();
  EXPECT_EQ(renderer().stats().spritesDrawn, 0);  // the gem is 100 units away from it
  EXPECT_EQ(renderer().stats().spritesCulled, 1);
}

}  // namespace
}  // namespace cg::test
