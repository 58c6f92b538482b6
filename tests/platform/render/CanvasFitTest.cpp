#include "platform/render/CanvasFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cg::platform {
namespace {

const glm::vec2 kAspect{1920.0f, 1080.0f};

// Window sizes (points) and pixel densities: the canvas keeps 16:9 in the drawable,
// centred between bars, and window points map onto it through the same fit.
TEST(CanvasFitTest, TheCanvasKeepsItsAspectAndWindowPointsMapOntoIt) {
  const struct {
    glm::ivec2 window;
    float density;  // drawable pixels per window point
    glm::ivec2 origin;
    glm::ivec2 size;
  } cases[] = {
      {{1280, 720}, 1.0f, {0, 0}, {1280, 720}},      // the canvas's own shape: no bars
      {{1000, 900}, 1.0f, {0, 168}, {1000, 563}},    // taller: letterbox
      {{1600, 600}, 1.0f, {266, 0}, {1067, 600}},    // wider: pillarbox
      {{1280, 720}, 2.0f, {0, 0}, {2560, 1440}},     // high density, same shape
      {{1000, 900}, 2.0f, {0, 337}, {2000, 1125}},   // high density, letterbox
      {{800, 1280}, 1.5f, {0, 622}, {1200, 675}},    // a phone held upright
      {{64, 64}, 1.0f, {0, 14}, {64, 36}},           // the smallest window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " at " << c.density);
    const glm::ivec2 drawable(std::lround(static_cast<float>(c.window.x) * c.density),
                              std::lround(static_cast<float>(c.window.y) * c.density));
    const CanvasFit fit = CanvasFit::of(drawable, kAspect);
    EXPECT_EQ(fit.origin, c.origin);
    EXPECT_EQ(fit.size, c.size);
    EXPECT_NEAR(static_cast<float>(fit.size.x) / static_cast<float>(fit.size.y), 16.0f / 9.0f, 0.03f);

    const glm::vec2 window(c.window);
    const auto map = [&](glm::vec2 point) { return fit.windowToCanvas(point, c.window, drawable); };
    const glm::vec2 size(fit.size);
    const glm::vec2 topLeft = glm::vec2(fit.origin) / c.density;
    const glm::vec2 bottomRight = glm::vec2(fit.origin + fit.size) / c.density;
    // The canvas's corners (screen space has its origin bottom-left) and the window's centre.
    EXPECT_NEAR(map(topLeft).x, 0.0f, 1e-3f);
    EXPECT_NEAR(map(topLeft).y, size.y, 1e-3f);
    EXPECT_NEAR(map(bottomRight).x, size.x, 1e-3f);
    EXPECT_NEAR(map(bottomRight).y, 0.0f, 1e-3f);
    EXPECT_NEAR(map(window * 0.5f).x, size.x * 0.5f, 1.0f);
    EXPECT_NEAR(map(window * 0.5f).y, size.y * 0.5f, 1.0f);
    // A touch (a fraction of the window) lands where the same mouse point does.
    const glm::vec2 point = window * glm::vec2(0.3f, 0.7f);
    EXPECT_NEAR(fit.fractionToCanvas(point / window, drawable).x, map(point).x, 1e-3f);
    EXPECT_NEAR(fit.fractionToCanvas(point / window, drawable).y, map(point).y, 1e-3f);
    // A point in a bar lies off the canvas.
    if (fit.origin.y > 0) {
      EXPECT_GT(map({window.x * 0.5f, 0.0f}).y, size.y);
    }
    if (fit.origin.x > 0) {
      EXPECT_LT(map({0.0f, window.y * 0.5f}).x, 0.0f);
    }
  }
}

}  // namespace
}  // namespace cg::platform
