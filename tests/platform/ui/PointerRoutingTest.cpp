#include "UIFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace cg::test {
namespace {

using ::testing::ElementsAre;

/// Notes the pointer events that reach its object.
class PointerLog : public platform::Component, public platform::PointerHandler {
 public:
  unsigned pointerEventMask() const override { return m_mask; }
  void onPointerDown(const platform::PointerEvent&) override { m_events.push_back(m_name + ".down"); }
  void onPointerUp(const platform::PointerEvent&) override { m_events.push_back(m_name + ".up"); }
  void onPointerClick(const platform::PointerEvent&) override { m_events.push_back(m_name + ".click"); }
  void onPointerDrag(const platform::PointerEvent& e) override {
    m_events.push_back(m_name + ".drag");
    m_lastDelta = e.delta;
  }
  void onPointerLeave(const platform::PointerEvent&) override { m_events.push_back(m_name + ".leave"); }

  std::string m_name;
  unsigned m_mask = platform::POINTER_DOWN | platform::POINTER_UP | platform::POINTER_CLICK | platform::POINTER_DRAG |
                    platform::POINTER_LEAVE;
  std::vector<std::string> m_events;
  glm::vec2 m_lastDelta{0.0f};
};

class PointerRouting : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    device().setOutputSize({1280, 720});  // screen points differ from canvas points
  }
  int lowerClicks = 0, upperClicks = 0;
};

TEST_F(PointerRouting, ClickGoesToTheTopmostWidgetAndNeverToAHiddenOne) {
  platform::Button* lower = button(root, "Lower", {500, 500}, {300, 200}, lowerClicks);
  platform::Button* upper = button(root, "Upper", {600, 500}, {300, 200}, upperClicks);  // drawn later: on top
  tap({620, 500});
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  tap({400, 500});  // only the lower one is there
  EXPECT_EQ(lowerClicks, 1);

  upper->gameObject().setActive(false);
  tap({620, 500});
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 2);

  // A graphic that is not a raycast target lets the pointer through, as does a disabled one.
  upper->gameObject().setActive(true);
  upper->getComponent<platform::Image>()->setRaycastTarget(false);
  tap({620, 500});
  EXPECT_EQ(lowerClicks, 3);
  upper->getComponent<platform::Image>()->setRaycastTarget(true);
  upper->getComponent<platform::Image>()->setEnabled(false);
  tap({620, 500});
  EXPECT_EQ(lowerClicks, 4);
  (void)lower;
}

// A pointer event lays the UI out early in the frame; a screen shown later in that frame
// (the main menu at start-up) must still be drawn in it, not one frame late.
TEST_F(PointerRouting, ScreenShownAfterAPointerEventIsDrawnInThatFrame) {
  platform::SceneObject* screenObject = imageBox(root, "Menu", {960.0f, 540.0f}, {400.0f, 200.0f});
  screenObject->setActive(false);
  step();
  ASSERT_EQ(ui().graphicCount(), 0u);
  // After the input's own frame-start hook: the pointer has been routed by then.
  auto show = engine().frameStartHooks().add([&] { screenObject->setActive(true); }, 100);
  input().injectPointerMove(screen({960.0f, 540.0f}));
  step();
  EXPECT_EQ(ui().graphicCount(), 1u);
  EXPECT_GT(platform::Renderer::current()->stats().overlayDrawCalls, 0);
}

TEST_F(PointerRouting, ClickNeedsPressAndReleaseOnTheSameButton) {
  button(root, "A", {300, 300}, {200, 200}, lowerClicks);
  button(root, "B", {800, 300}, {200, 200}, upperClicks);
  input().injectPointerDown(screen({300, 300}));
  input().injectPointerMove(screen({800, 300}));
  input().injectPointerUp(screen({800, 300}));
  step();
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_EQ(upperClicks, 0);
  // Press, wander off and come back: still a click on the same button.
  input().injectPointerDown(screen({300, 300}));
  input().injectPointerMove(screen({1500, 900}));
  input().injectPointerMove(screen({310, 290}));
  input().injectPointerUp(screen({310, 290}));
  step();
  EXPECT_EQ(lowerClicks, 1);
}

TEST_F(PointerRouting, NotInteractableButtonIgnoresClicksAndStillBlocks) {
  button(root, "Lower", {500, 500}, {300, 200}, lowerClicks);
  platform::Button* upper = button(root, "Upper", {500, 500}, {300, 200}, upperClicks);
  upper->setInteractable(false);
  tap({500, 500});
  EXPECT_EQ(upperClicks, 0);
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_FALSE(upper->pressed());
  upper->setInteractable(true);
  tap({500, 500});
  EXPECT_EQ(upperClicks, 1);
}

TEST_F(PointerRouting, EventsBubbleFromAChildGraphicToTheNearestHandler) {
  platform::Button* b = button(root, "Button", {500, 500}, {300, 200}, upperClicks);
  // A child icon covering the button: it is hit, the button handles the click.
  imageBox(&b->gameObject(), "Icon", {150, 100}, {100, 100});
  tap({500, 500});
  EXPECT_EQ(upperClicks, 1);
}

TEST_F(PointerRouting, UpAndDragGoToThePressedWidgetAndLeaveWhenThePointerMovesOff) {
  platform::SceneObject* pad = imageBox(root, "Pad", {400, 400}, {400, 400});
  auto* log = pad->addComponent<PointerLog>();
  log->m_name = "pad";
  input().injectPointerDown(screen({400, 400}));
  input().injectPointerMove(screen({450, 400}));
  input().injectPointerMove(screen({900, 400}));  // off the pad: leave, the drag goes on
  input().injectPointerUp(screen({900, 400}));
  step();
  EXPECT_THAT(log->m_events, ElementsAre("pad.down", "pad.drag", "pad.drag", "pad.leave", "pad.up"));
  EXPECT_NEAR(log->m_lastDelta.x, 450.0f * 2.0f / 3.0f, 1e-3f);  // screen pixels
}

TEST_F(PointerRouting, FingersLeaveOnReleaseAndMouseHoverLeaves) {
  platform::SceneObject* pad = imageBox(root, "Pad", {400, 400}, {400, 400});
  auto* log = pad->addComponent<PointerLog>();
  log->m_name = "pad";
  log->m_mask = platform::POINTER_LEAVE;
  tap({400, 400}, 0);  // a finger
  EXPECT_THAT(log->m_events, ElementsAre("pad.leave"));
  log->m_events.clear();
  input().injectPointerMove(screen({400, 400}));  // the mouse hovers in, then out
  input().injectPointerMove(screen({1000, 400}));
  step();
  EXPECT_THAT(log->m_events, ElementsAre("pad.leave"));
}

TEST_F(PointerRouting, HandlerWithoutTheEventKindLetsItBubbleFurther) {
  platform::SceneObject* outer = imageBox(root, "Outer", {500, 500}, {400, 400});
  auto* outerLog = outer->addComponent<PointerLog>();
  outerLog->m_name = "outer";
  platform::SceneObject* inner = imageBox(outer, "Inner", {200, 200}, {100, 100});
  auto* innerLog = inner->addComponent<PointerLog>();
  innerLog->m_name = "inner";
  innerLog->m_mask = platform::POINTER_DOWN;
  tap({500, 500});
  EXPECT_THAT(innerLog->m_events, ElementsAre("inner.down"));
  EXPECT_THAT(outerLog->m_events, ElementsAre("outer.up", "outer.click"));
}

TEST_F(PointerRouting, ClickListenerTokenRemovesItselfAndFocusLossCancelsAPress) {
  auto* b = imageBox(root, "B", {500, 500}, {300, 200})->addComponent<platform::Button>();
  int clicks = 0;
  {
    auto token = b->addClickListener([&] { ++clicks; });
    tap({500, 500});
    EXPECT_EQ(clicks, 1);
  }
  EXPECT_EQ(b->listenerCount(), 0u);
  tap({500, 500});
  EXPECT_EQ(clicks, 1);

  auto token = b->addClickListener([&] { ++clicks; });
  input().injectPointerDown(screen({500, 500}));
  step();
  EXPECT_TRUE(b->pressed());
  input().injectFocus(false);
  input().injectPointerUp(screen({500, 500}));
  step();
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(clicks, 1);  // the release after the focus loss is no click
}

}  // namespace
}  // namespace cg::test
