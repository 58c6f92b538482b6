/*
 * Checks the performance overlay in two ways. One test presses F3 in a running scene and compares
 * the overlay's figures with the renderer's own counts after each step. The other feeds frames
 * straight into addFrame, so the window maximum, the frame rate and the text can be worked out by
 * hand.
 */
#include "GameFixture.h"
#include "app/PerfOverlay.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using app::PerfOverlay;
using platform::Key;

class PerfOverlayTest : public GameFixture {
 protected:
  // Press and release are both injected before one step, so a tap shorter than a frame has to
  // toggle the overlay.
  void pressF3() {
    platform::Input::current()->injectKey(Key::F3, true);
    platform::Input::current()->injectKey(Key::F3, false);
    step();
  }
};

TEST_F(PerfOverlayTest, F3TogglesItAndItsFiguresAreTheRenderersCounts) {
  buildScene();
  platform::Renderer& renderer = *platform::Renderer::current();
  PerfOverlay overlay(engine(), renderer, *platform::Input::current());
  step(3);
  EXPECT_FALSE(overlay.shown());
  pressF3();
  EXPECT_TRUE(overlay.shown());
  EXPECT_EQ(overlay.label(), nullptr) << "counted, not drawn, headless";
  for (int i = 0; i < 5; ++i) {
    step();
    const platform::RenderStats& stats = renderer.stats();
    EXPECT_GT(stats.drawCalls(), 0) << "the main menu draws";
    EXPECT_EQ(overlay.figures().drawCalls, stats.drawCalls());
    EXPECT_EQ(overlay.figures().sprites, stats.spritesDrawn);
    EXPECT_EQ(overlay.figures().spritesLive, stats.spritesLive);
  }
  pressF3();
  EXPECT_FALSE(overlay.shown());
}

TEST_F(PerfOverlayTest, TheFrameTimeMaximumLooksBackOneWindowAndTheTextShowsEveryFigure) {
  buildScene();
  PerfOverlay overlay(engine(), *platform::Renderer::current(), *platform::Input::current());
  for (int i = 0; i < 10; ++i) overlay.addFrame(0.016, 7, 40, 90);
  overlay.addFrame(0.050, 7, 40, 90);  // a hitch
  EXPECT_NEAR(overlay.figures().frameMs, 50.0, 1e-9);
  EXPECT_NEAR(overlay.figures().frameMsMax, 50.0, 1e-9);
  // Adds c_window - 1 frames, which leaves the hitch as the oldest of the c_window frames kept.
  // One more pushes it out.
  for (std::size_t i = 0; i + 1 < PerfOverlay::c_window; ++i) overlay.addFrame(0.016, 7, 40, 90);
  EXPECT_NEAR(overlay.figures().frameMsMax, 50.0, 1e-9) << "still within the window";
  overlay.addFrame(0.016, 9, 41, 92);
  EXPECT_NEAR(overlay.figures().frameMsMax, 16.0, 1e-9) << "the hitch has left the window";
  // 1 / 0.016 is 62.5 frames a second, which the text below shows as "62 FPS".
  EXPECT_NEAR(overlay.figures().fps, 62.5, 1e-6);
  const std::string text = PerfOverlay::text(overlay.figures());
  for (const char* part : {"62 FPS", "16.0 ms (max 16.0)", "9 draw calls", "41 sprites (92 live)"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
  }
}

}  // namespace
}  // namespace cg::test
