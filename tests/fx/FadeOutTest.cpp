/*
 * Runs the fragment effect and the spinner frame by frame with fixed time steps and compares them
 * with the values worked out for that moment. A fragment is either flying out, started by
 * resetInfo(), or flying home, started by moveToInitPos(). Both movements end with the component
 * disabling itself, which is how the tests see that they have finished.
 */
#include "GameEngineFixture.h"
#include "fx/FadeOut.h"
#include "fx/Rotate.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace cg::test {
namespace {

using platform::SceneObject;

class FadeOutTest : public GameEngineFixture {
 protected:
  /// A fragment whose template position is (1, 2) under a root at (10, 0).
  FadeOut* makeFragment() {
    SceneObject* root = scene().createObject("Fragments");
    root->transform().setPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    SceneObject* piece = root->createChild("Piece");
    piece->transform().setLocalPosition(glm::vec3(1.0f, 2.0f, 0.0f));
    m_sprite = piece->addComponent<platform::SpriteRenderer>();
    auto* fade = piece->addComponent<FadeOut>();
    // Starts disabled so that the fragment lies still until a test sets it off.
    fade->setEnabled(false);
    return fade;
  }
  platform::SpriteRenderer* m_sprite = nullptr;
};

TEST_F(FadeOutTest, FlyOutSlowsBelowTwoThirdsAlphaAndStopsAtHalf) {
  FadeOut* fade = makeFragment();
  step();
  fade->resetInfo();
  fade->m_offset = glm::vec3(2.0f, 0.0f, 0.0f);
  // 50 steps of 0.02 s make one second, which the step counts below build on.
  const float dt = 0.02f;
  // 1 s in: full speed and alpha cos(0.1 pi).
  step(50, dt);
  EXPECT_NEAR(m_sprite->color().a, std::cos(0.1 * std::numbers::pi), 0.01);
  EXPECT_NEAR(m_sprite->color().r, 1.0f, 1e-6f);
  // The root at 10 and the local 1 put the start at 11; two units per second for one second add 2.
  // The tolerance leaves room for one frame more or less, which is 0.04 units.
  EXPECT_NEAR(fade->transform().position().x, 11.0f + 2.0f * 50 * dt, 0.05f);
  EXPECT_FLOAT_EQ(fade->m_offset.x, 2.0f);
  // Past 2.75 s the speed decays every frame.
  step(100, dt);
  // 150 frames are 3 s, which is after the slowing begins and before the stop at 3.33 s.
  EXPECT_LT(fade->m_offset.x, 2.0f);
  EXPECT_TRUE(fade->enabled());
  // It stops in the first frame after 3.33 s, at about half opacity, and stays put.
  step(200, dt);
  EXPECT_FALSE(fade->enabled());
  EXPECT_LT(m_sprite->color().a, 0.5f);
  // Near the end one frame takes about 0.005 off the alpha, so the first value below 0.5 is still
  // above 0.49.
  EXPECT_GT(m_sprite->color().a, 0.49f);
  const glm::vec3 where = fade->transform().position();
  step(20, dt);
  EXPECT_EQ(fade->transform().position(), where);
}

TEST_F(FadeOutTest, FlyBackArrivesExactlyHome) {
  FadeOut* fade = makeFragment();
  step();
  fade->resetInfo();
  fade->transform().setLocalPosition(glm::vec3(11.0f, 2.0f, 0.0f));  // 10 units from home
  m_sprite->setColor(glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
  fade->moveToInitPos();
  const float dt = 1.0f / 60.0f;
  // 10 units at 48 units per second take 0.208 s, or 12.5 frames, rounded up to 13. After 12
  // frames 0.4 units are left, which is still more than the 0.2 at which the fragment snaps home.
  const int frames = static_cast<int>(std::ceil(10.0f / 48.0f / dt));
  step(frames - 1, dt);
  EXPECT_TRUE(fade->enabled());
  EXPECT_GT(fade->transform().localPosition().x, 1.0f);
  step(2, dt);
  EXPECT_FALSE(fade->enabled());
  EXPECT_FALSE(fade->isMovingToInit());
  // Compared exactly: the last frame sets the home position itself, so no rounding error builds up
  // over repeated flights.
  EXPECT_EQ(fade->transform().localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(m_sprite->color(), glm::vec4(1.0f));

  // Closer than 0.2: home on the next frame.
  fade->transform().setLocalPosition(glm::vec3(1.1f, 2.0f, 0.0f));
  fade->moveToInitPos();
  step(1, dt);
  EXPECT_FALSE(fade->enabled());
  EXPECT_EQ(fade->transform().localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
}

TEST_F(FadeOutTest, RotateSpinsAboutTheVerticalAxis) {
  SceneObject* obj = scene().createObject("Spinner");
  // The tilts about x and z are there to show that spinning leaves them alone.
  obj->transform().setEulerAngles(glm::vec3(10.0f, 0.0f, 30.0f));
  auto* rotate = obj->addComponent<Rotate>();
  step(1, 0.1f);
  EXPECT_NEAR(rotate->angle.y, 10.0f, 1e-3f);
  step(4, 0.1f);
  // The turn is 100 degrees per second: 10 after the first 0.1 s and 50 after 0.5 s.
  EXPECT_NEAR(rotate->angle.y, 50.0f, 1e-3f);
  EXPECT_NEAR(rotate->angle.x, 10.0f, 1e-3f);
  EXPECT_NEAR(rotate->angle.z, 30.0f, 1e-3f);
}

}  // namespace
}  // namespace cg::test
