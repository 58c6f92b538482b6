#include "UIFixture.h"

namespace cg::test {
namespace {

using platform::RectLayout;
using platform::UIRect;

/// The rectangle of an object in canvas space (axis-aligned placements only).
UIRect canvasRect(const platform::SceneObject& object) {
  const auto placement = RectLayout::placementOf(object);
  UIRect out;
  out.min = glm::vec2(placement.toCanvas * glm::vec3(placement.rect.min, 1.0f));
  out.max = glm::vec2(placement.toCanvas * glm::vec3(placement.rect.max, 1.0f));
  return out;
}

TEST_F(UIFixture, NestedAnchorsPlaceRectanglesInTheirParents) {
  // A panel stretched over the canvas less 100 on each side; inside it, children anchored
  // in different ways.
  platform::SceneObject* panel = root->createChild("Panel");
  auto* panelLayout = panel->addComponent<RectLayout>();
  panelLayout->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  panelLayout->setSizeDelta({-200.0f, -200.0f});

  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    glm::vec2 expectMin, expectMax;
  };
  const Case cases[] = {
      // Fixed box in the top-right corner, pivot top-right, 20 in from both edges.
      {"TopRight", {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-20, -20}, {1600, 880}, {1800, 960}},
      // Stretched across the bottom, 50 high, 10 margin left and right.
      {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {-20, 50}, {0, 0}, {110, 100}, {1810, 150}},
      // Centred box moved up by 100.
      {"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}, {0, 100}, {810, 590}, {1110, 690}},
      // Left half of the panel.
      {"LeftHalf", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {960, 980}},
  };
  for (const Case& c : cases) {
    platform::SceneObject* child = panel->createChild(c.name);
    auto* layout = child->addComponent<RectLayout>();
    layout->setAnchors(c.anchorMin, c.anchorMax);
    layout->setPivot(c.pivot);
    layout->setSizeDelta(c.sizeDelta);
    layout->setAnchoredPosition(c.position);
    const UIRect r = canvasRect(*child);
    EXPECT_NEAR(r.min.x, c.expectMin.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.min.y, c.expectMin.y, 1e-3f) << c.name;
    EXPECT_NEAR(r.max.x, c.expectMax.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.max.y, c.expectMax.y, 1e-3f) << c.name;
  }

  // A grandchild follows its parent: a 40 x 40 box in the TopRight box's bottom-left corner.
  platform::SceneObject* dot = panel->find("TopRight")->createChild("Dot");
  auto* dotLayout = dot->addComponent<RectLayout>();
  dotLayout->setAnchors({0, 0}, {0, 0});
  dotLayout->setPivot({0, 0});
  dotLayout->setSizeDelta({40, 40});
  const UIRect d = canvasRect(*dot);
  EXPECT_NEAR(d.min.x, 1600.0f, 1e-3f);
  EXPECT_NEAR(d.min.y, 880.0f, 1e-3f);
  EXPECT_NEAR(d.max.x, 1640.0f, 1e-3f);

  // Objects without a RectLayout fill their parent.
  platform::SceneObject* filler = panel->createChild("Filler");
  const UIRect f = canvasRect(*filler);
  EXPECT_NEAR(f.min.x, 100.0f, 1e-3f);
  EXPECT_NEAR(f.max.y, 980.0f, 1e-3f);
}

TEST_F(UIFixture, SizeAndLocalPositionSettersWorkWithStretchedAnchors) {
  platform::SceneObject* object = root->createChild("Bar");
  auto* layout = object->addComponent<RectLayout>();
  layout->setAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  layout->setSize({1000.0f, 40.0f});
  EXPECT_NEAR(layout->size().x, 1000.0f, 1e-3f);
  EXPECT_NEAR(layout->sizeDelta().x, 1000.0f - 1920.0f, 1e-3f);
  // Local position is the pivot relative to the parent's pivot (the canvas centre).
  layout->setLocalPosition({-200.0f, 30.0f});
  EXPECT_NEAR(canvasRect(*object).center().x, 960.0f - 200.0f, 1e-3f);
  EXPECT_NEAR(canvasRect(*object).center().y, 540.0f + 30.0f, 1e-3f);
  EXPECT_NEAR(layout->localPosition().x, -200.0f, 1e-3f);
}

TEST_F(UIFixture, TransformScaleAndRotationApplyAroundThePivot) {
  platform::SceneObject* object = root->createChild("Icon");
  box(object, {500.0f, 500.0f}, {100.0f, 50.0f});
  object->transform().setLocalScale(glm::vec3(2.0f, 2.0f, 1.0f));
  UIRect r = canvasRect(*object);
  EXPECT_NEAR(r.min.x, 400.0f, 1e-3f);
  EXPECT_NEAR(r.max.y, 550.0f, 1e-3f);
  object->transform().setLocalScale(glm::vec3(1.0f));
  object->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  const auto placement = RectLayout::placementOf(*object);
  const glm::vec2 corner(placement.toCanvas * glm::vec3(50.0f, 0.0f, 1.0f));  // right edge middle
  EXPECT_NEAR(corner.x, 500.0f, 1e-3f);
  EXPECT_NEAR(corner.y, 550.0f, 1e-3f);
}

}  // namespace
}  // namespace cg::test
