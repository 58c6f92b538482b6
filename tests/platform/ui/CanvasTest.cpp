#include "UIFixture.h"

namespace cg::test {
namespace {

TEST_F(UIFixture, CanvasFitsTheReferenceSizeIntoAnyWindow) {
  struct Case {
    glm::ivec2 window;
    float scale;
    glm::vec2 size;
  };
  const Case cases[] = {
      {{1920, 1080}, 1.0f, {1920.0f, 1080.0f}},
      {{1280, 720}, 2.0f / 3.0f, {1920.0f, 1080.0f}},
      {{2400, 1080}, 1.0f, {2400.0f, 1080.0f}},  // a long phone: wider canvas, same height
      {{960, 960}, 0.5f, {1920.0f, 1920.0f}},    // a square window: taller canvas
  };
  for (const Case& c : cases) {
    device().setOutputSize(c.window);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(canvas->size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(canvas->size().y, c.size.y, 1e-3f);
  }
}

TEST_F(UIFixture, ScreenPointsAndCanvasPointsConvertBothWays) {
  device().setOutputSize({1280, 720});
  const glm::vec2 c = canvas->screenToCanvas({640.0f, 360.0f});
  EXPECT_FLOAT_EQ(c.x, 960.0f);
  EXPECT_FLOAT_EQ(c.y, 540.0f);
  const glm::vec2 s = canvas->canvasToScreen({1920.0f, 0.0f});
  EXPECT_FLOAT_EQ(s.x, 1280.0f);
  EXPECT_FLOAT_EQ(s.y, 0.0f);

  // A box in the top-right corner: its local point of a screen point, and its pivot on screen.
  platform::SceneObject* object = root->createChild("Corner");
  auto* layout = object->addComponent<platform::RectLayout>();
  layout->setAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  layout->setPivot({1.0f, 1.0f});
  layout->setSizeDelta({300.0f, 150.0f});
  layout->setAnchoredPosition({-30.0f, -60.0f});
  const glm::vec2 pivot = layout->pivotScreenPosition();
  EXPECT_NEAR(pivot.x, (1920.0f - 30.0f) * 2.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(pivot.y, (1080.0f - 60.0f) * 2.0f / 3.0f, 1e-3f);
  glm::vec2 local;
  ASSERT_TRUE(layout->screenToLocal(pivot - glm::vec2(100.0f, 50.0f), local));
  EXPECT_NEAR(local.x, -150.0f, 1e-3f);
  EXPECT_NEAR(local.y, -75.0f, 1e-3f);

  // Not on a canvas: no conversion.
  auto* loose = scene().createObject("Loose")->addComponent<platform::RectLayout>();
  EXPECT_FALSE(loose->screenToLocal({0.0f, 0.0f}, local));
}

}  // namespace
}  // namespace cg::test
