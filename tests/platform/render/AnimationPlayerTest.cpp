/*
 * Drives an animation player through engine frames and checks which sprite its object shows, when
 * the end of a state is reported and what a failed play leaves behind. Tests build a three-frame
 * state with makePlayer, start it with play and then move time on with step, giving a number of
 * frames and the seconds each lasts. The end is observed through a callback set on the player or
 * through a receiver component on the same object.
 */
#include "RenderFixture.h"
#include "platform/log/Log.h"
#include "platform/render/AnimationPlayer.h"

#include <string>
#include <vector>

namespace cg::test {
namespace {

using platform::AnimationEndReceiver;
using platform::AnimationPlayer;
using platform::AnimationState;
using platform::SpriteLibrary;

/// An explosion visual: releases its object when its animation ends.
class SelfReleasing : public platform::Component, public AnimationEndReceiver {
 public:
  void onAnimationEnd(std::string_view state) override {
    m_ends.emplace_back(state);
    // Runs inside the player's end notification; the object stays alive until that frame is over.
    gameObject().destroy();
  }
  std::vector<std::string> m_ends;
};

class Animation : public RenderFixture {
 protected:
  AnimationPlayer* makePlayer(bool loop, float rate = 10.0f) {
    platform::SceneObject* object = scene().createObject("Boom");
    sprite = object->addComponent<platform::SpriteRenderer>();
    auto* player = object->addComponent<AnimationPlayer>();
    AnimationState state;
    state.name = "boom";
    state.rate = rate;
    state.loop = loop;
    for (const char* f : {"DemoShapes:pulse_0", "DemoShapes:pulse_1", "DemoShapes:pulse_2"}) {
      state.frames.push_back(SpriteLibrary::shared().sprite(f));
    }
    player->addState(std::move(state));
    return player;
  }
  platform::SpriteRenderer* sprite = nullptr;
};

TEST_F(Animation, FramesAdvanceAtTheStateRate) {
  AnimationPlayer* player = makePlayer(true);
  ASSERT_TRUE(player->play("boom"));
  // play shows the first frame at once, before any time has passed.
  EXPECT_EQ(sprite->sprite()->name(), "DemoShapes:pulse_0");
  step(1, 0.1f);
  EXPECT_EQ(sprite->sprite()->name(), "DemoShapes:pulse_1");
  step(1, 0.1f);
  EXPECT_EQ(sprite->sprite()->name(), "DemoShapes:pulse_2");
  step(1, 0.1f);  // loops back
  EXPECT_EQ(player->frameIndex(), 0);
  EXPECT_TRUE(player->playing());
}

TEST_F(Animation, EndEventFiresOncePerNonLoopingPlay) {
  AnimationPlayer* player = makePlayer(false);
  int ends = 0;
  player->setOnStateEnd([&](std::string_view state) {
    EXPECT_EQ(state, "boom");
    ++ends;
  });
  player->play("boom");
  // Two steps make 0.2 s of the 0.3 s that three frames take at rate 10.
  step(2, 0.1f);
  EXPECT_EQ(ends, 0);  // the last frame has not had its time yet
  step(1, 0.1f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->playing());
  EXPECT_EQ(sprite->sprite()->name(), "DemoShapes:pulse_2");  // holds the last frame
  step(10, 0.1f);
  EXPECT_EQ(ends, 1);
  player->play("boom");  // a new play fires again
  step(3, 0.1f);
  EXPECT_EQ(ends, 2);
}

TEST_F(Animation, LoopingStatesNeverEnd) {
  AnimationPlayer* player = makePlayer(true);
  int ends = 0;
  player->setOnStateEnd([&](std::string_view) { ++ends; });
  player->play("boom");
  // 5 s is more than sixteen passes through the 0.3 s loop.
  step(50, 0.1f);
  EXPECT_EQ(ends, 0);
}

TEST_F(Animation, ReceiverOnTheObjectCanReleaseIt) {
  AnimationPlayer* player = makePlayer(false, 10.0f);
  auto* receiver = player->gameObject().addComponent<SelfReleasing>();
  auto object = player->gameObject().ref();
  player->play("boom");
  step(5, 0.05f);  // 3 frames at 10 per second take 0.3 s
  // After 0.25 s the third frame is still showing, so the receiver can still be read. Two more
  // steps reach 0.35 s, past the end at 0.3 s with room for rounding, and the receiver goes with
  // its object.
  ASSERT_TRUE(object);
  EXPECT_TRUE(receiver->m_ends.empty());
  step(2, 0.05f);
  EXPECT_FALSE(object);  // destroyed at the end of the frame it ended in
}

TEST_F(Animation, UnknownStateIsLoggedAndChangesNothing) {
  AnimationPlayer* player = makePlayer(true);
  player->play("boom");
  EXPECT_FALSE(player->play("nope"));
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "no state \"nope\""));
  EXPECT_EQ(player->currentState(), "boom");
}

}  // namespace
}  // namespace cg::test
