#include "RenderFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace cg::test {
namespace {

using platform::SpriteRenderer;
using ::testing::ElementsAre;

class SpriteRendering : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    device().setOutputSize({1280, 720});
    addCamera({0.0f, 0.0f}, 3.6f);  // 100 pixels per unit, origin at (640, 360)
  }
  std::vector<const SpriteRenderer*> drawn() { return renderer().drawOrder(); }
};

TEST_F(SpriteRendering, DrawsInSortingOrderAndEqualOrdersInCreationOrder) {
  auto* a = addSprite("A", "DemoShapes:gem", {0.0f, 0.0f}, 2);
  auto* b = addSprite("B", "DemoShapes:star", {0.0f, 0.0f}, 0);
  auto* c = addSprite("C", "DemoShapes:gem", {0.0f, 0.0f}, 1);
  auto* d = addSprite("D", "DemoShapes:star", {0.0f, 0.0f}, 0);
  step();
  EXPECT_THAT(drawn(), ElementsAre(b, d, c, a));

  a->setSortingOrder(-1);
  d->setSortingOrder(5);
  step();
  EXPECT_THAT(drawn(), ElementsAre(a, b, c, d));

  // Re-enabling keeps the creation order among equals.
  b->setSortingOrder(1);
  c->setEnabled(false);
  step();
  EXPECT_THAT(drawn(), ElementsAre(a, b, d));
  c->setEnabled(true);
  step();
  EXPECT_THAT(drawn(), ElementsAre(a, b, c, d));

  // Pooled objects come and go in the same frame: new and returning renderers join the
  // rest in order, wherever they come from.
  auto* e = addSprite("E", "DemoShapes:gem", {0.0f, 0.0f}, 1);
  auto* f = addSprite("F", "DemoShapes:gem", {0.0f, 0.0f}, -2);
  b->setEnabled(false);
  a->setEnabled(false);
  a->setEnabled(true);
  step();
  EXPECT_THAT(drawn(), ElementsAre(f, a, c, e, d));
  b->setEnabled(true);
  e->setEnabled(false);
  step();
  EXPECT_THAT(drawn(), ElementsAre(f, a, b, c, d));
}

// Many renderers leaving, returning and changing order frame after frame (a pooled
// battle): the list the renderer keeps sorted in place stays the full order, and the
// places it remembers for removals stay right (a wrong one would drop the wrong sprite).
TEST_F(SpriteRendering, ChurningRenderersKeepTheFullDrawingOrder) {
  std::vector<SpriteRenderer*> sprites;
  std::vector<int> orders;
  std::vector<bool> shown;
  for (int i = 0; i < 60; ++i) {
    orders.push_back(i % 5);
    sprites.push_back(addSprite("S" + std::to_string(i), "DemoShapes:gem", {0.0f, 0.0f}, orders.back()));
    shown.push_back(true);
  }
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int frame = 0; frame < 200; ++frame) {
    for (int change = 0; change < 8; ++change) {
      const std::size_t i = next(60);
      if (next(10) == 0) {
        orders[i] = static_cast<int>(next(5));
        sprites[i]->setSortingOrder(orders[i]);
      } else {
        shown[i] = !shown[i];
        sprites[i]->setEnabled(shown[i]);
      }
    }
    step();
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      if (shown[i]) expected.push_back(i);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [&orders](std::size_t a, std::size_t b) { return orders[a] < orders[b]; });
    std::vector<const SpriteRenderer*> want;
    for (std::size_t i : expected) want.push_back(sprites[i]);
    ASSERT_EQ(drawn(), want) << "frame " << frame;
  }
}

TEST_F(SpriteRendering, DisabledInactiveDestroyedAndOffScreenRenderersDrawNothing) {
  auto* shown = addSprite("Shown", "DemoShapes:gem", {0.0f, 0.0f});
  addSprite("Disabled", "DemoShapes:gem", {0.0f, 0.0f})->setEnabled(false);
  addSprite("Hidden", "DemoShapes:gem", {0.0f, 0.0f})->gameObject().setActive(false);
  addSprite("Gone", "DemoShapes:gem", {0.0f, 0.0f})->gameObject().destroy();
  addSprite("Far", "DemoShapes:gem", {9.0f, 0.0f});
  addSprite("Clear", "DemoShapes:gem", {0.0f, 0.0f})->setColor({1.0f, 1.0f, 1.0f, 0.0f});
  step();
  EXPECT_THAT(drawn(), ElementsAre(shown));
  EXPECT_EQ(renderer().stats().spritesCulled, 1);
}

TEST_F(SpriteRendering, ABackEndThatWantsNoFramesGetsNoDrawingWorkButTheLiveCount) {
  addSprite("A", "DemoShapes:gem", {0.0f, 0.0f});
  auto* b = addSprite("B", "DemoShapes:star", {0.5f, 0.0f});
  addSprite("Far", "DemoShapes:gem", {90.0f, 0.0f});
  device().setCapture(false);
  device().setBuildsFrames(false);
  step();
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(renderer().stats().spritesDrawn, 0);
  EXPECT_EQ(renderer().stats().spritesCulled, 0) << "not even culled";
  EXPECT_EQ(renderer().stats().drawCalls(), 0);
  EXPECT_EQ(renderer().stats().spritesLive, 3);
  b->setEnabled(false);
  step();
  EXPECT_EQ(renderer().stats().spritesLive, 2);
  // Asked for frames again (a test capturing them), it draws as before.
  device().setBuildsFrames(true);
  step();
  EXPECT_EQ(drawn().size(), 1u);
  EXPECT_EQ(renderer().stats().spritesCulled, 1);
}

TEST_F(SpriteRendering, ConsecutiveSpritesOfOneTextureShareADrawCall) {
  // Orders 0..5 alternate two textures: every sprite needs its own call.
  for (int i = 0; i < 6; ++i) addSprite("S", i % 2 ? "DemoShapes:gem" : "Demo:icon_coin", {0.0f, 0.0f}, i);
  step();
  EXPECT_EQ(renderer().stats().worldDrawCalls, 6);
  // Grouped by order, the same six sprites take two.
  for (const SpriteRenderer* s : std::vector<const SpriteRenderer*>(drawn())) {
    const_cast<SpriteRenderer*>(s)->setSortingOrder(s->sprite()->name() == "DemoShapes:gem" ? 1 : 0);
  }
  step();
  EXPECT_EQ(renderer().stats().spritesDrawn, 6);
  EXPECT_EQ(renderer().stats().worldDrawCalls, 2);
}

TEST_F(SpriteRendering, CountingWithoutVerticesGivesTheFiguresOfTheFramesBuilt) {
  // Two atlases: runs of one broken by the other, and culled or clear sprites of the
  // other inside a run, which must not split it.
  const struct {
    const char* sprite;
    glm::vec2 position;
    int order;
  } scene[] = {
      {"Demo:icon_coin", {0.0f, 0.0f}, 0}, {"Demo:icon_coin", {40.0f, 0.0f}, 0}, {"Demo:icon_coin", {1.0f, 0.0f}, 0},
      {"DemoShapes:gem", {0.0f, 1.0f}, 1}, {"Demo:icon_coin", {0.0f, -1.0f}, 2}, {"DemoShapes:gem", {2.0f, 0.0f}, 3},
      {"Demo:icon_coin", {0.0f, 40.0f}, 3}, {"DemoShapes:gem", {-2.0f, 0.0f}, 3}, {"DemoShapes:star", {3.0f, 1.0f}, 4},
  };
  for (const auto& s : scene) addSprite("S", s.sprite, s.position, s.order);
  addSprite("Clear", "Demo:icon_coin", {0.0f, 0.0f}, 0)->setColor({1.0f, 1.0f, 1.0f, 0.0f});

  device().setCapture(true);
  step();
  const platform::RenderStats built = renderer().stats();
  const std::vector<const SpriteRenderer*> builtOrder = drawn();
  ASSERT_EQ(static_cast<int>(device().submissions().size()), built.worldDrawCalls);

  device().setCapture(false);
  step();
  const platform::RenderStats counted = renderer().stats();
  EXPECT_EQ(counted.worldDrawCalls, built.worldDrawCalls);
  EXPECT_EQ(counted.worldDrawCalls, 4);
  EXPECT_EQ(counted.spritesDrawn, built.spritesDrawn);
  EXPECT_EQ(counted.spritesCulled, built.spritesCulled);
  EXPECT_EQ(counted.spritesCulled, 2);
  EXPECT_EQ(drawn(), builtOrder);
  EXPECT_TRUE(device().submissions().empty()) << "no vertices built for a back end that drops them";
}

TEST_F(SpriteRendering, QuadFollowsPositionScaleMirroringAndRotation) {
  device().setCapture(true);
  auto* gem = addSprite("Gem", "DemoShapes:gem", {1.0f, 0.5f});  // 128 px, pivot in the centre
  step();
  ASSERT_EQ(device().submissions().size(), 1u);
  const auto& v = device().submissions()[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // Bottom-left corner first; window pixels with the origin at the top-left.
  EXPECT_FLOAT_EQ(v[0].position.x, 740.0f - 64.0f);
  EXPECT_FLOAT_EQ(v[0].position.y, 310.0f + 64.0f);
  EXPECT_FLOAT_EQ(v[2].position.x, 740.0f + 64.0f);
  EXPECT_FLOAT_EQ(v[2].position.y, 310.0f - 64.0f);

  // Mirrored: the sprite's left edge in its atlas page lands on the right.
  gem->transform().setLocalScale(glm::vec3(-2.0f, 1.0f, 1.0f));
  step();
  const auto& m = device().submissions()[0].vertices;
  EXPECT_FLOAT_EQ(m[0].tex_coord.x, gem->sprite()->uv({0.0f, 1.0f}).x);
  EXPECT_FLOAT_EQ(m[0].position.x, 740.0f + 128.0f);

  // A quarter turn about the screen axis puts the bottom-left corner at the bottom-right.
  gem->transform().setLocalScale(glm::vec3(1.0f));
  gem->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  step();
  const auto& r = device().submissions()[0].vertices;
  EXPECT_NEAR(r[0].position.x, 740.0f + 64.0f, 1e-3f);
  EXPECT_NEAR(r[0].position.y, 310.0f + 64.0f, 1e-3f);

  // The colour multiplies: it is the vertex colour.
  gem->setColor({1.0f, 0.5f, 0.0f, 1.0f});
  step();
  EXPECT_EQ(device().submissions()[0].vertices[0].color.g, 128);
}

}  // namespace
}  // namespace cg::test
