#include "UIFixture.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Slider.h"

#include <algorithm>

namespace cg::test {
namespace {

using platform::Image;
using platform::Slider;

/// Horizontal extent, in window pixels, of the geometry drawn this frame.
std::pair<float, float> drawnExtent(const platform::HeadlessRenderDevice& device) {
  float lo = 1e9f, hi = -1e9f;
  for (const auto& submission : device.submissions()) {
    for (const SDL_Vertex& v : submission.vertices) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
    }
  }
  return {lo, hi};
}

TEST_F(UIFixture, ImageFillAmountShowsTheLeftPartAndIsClamped) {
  device().setCapture(true);
  platform::SceneObject* bar = imageBox(root, "Bar", {500, 500}, {400, 40});
  auto* image = bar->getComponent<Image>();
  image->setSprite(platform::SpriteLibrary::shared().sprite("Demo/icon_coin"));
  image->setFillAmount(0.25f);
  step();
  auto [lo, hi] = drawnExtent(device());
  EXPECT_FLOAT_EQ(lo, 300.0f);
  EXPECT_FLOAT_EQ(hi, 400.0f);
  ASSERT_EQ(device().submissions().size(), 1u);
  // The sprite's rectangle is cut, not squeezed: a quarter of its width in its atlas page.
  const auto& sprite = *image->sprite();
  const float quarter = sprite.uv({0.0f, 0.0f}).x + 0.25f * (sprite.uv({1.0f, 0.0f}).x - sprite.uv({0.0f, 0.0f}).x);
  EXPECT_FLOAT_EQ(device().submissions()[0].vertices[1].tex_coord.x, quarter);

  image->setFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  image->setFillAmount(-1.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
  step();
  EXPECT_TRUE(device().submissions().empty());

  // Plain panels fill the same way.
  image->setSprite(nullptr);
  image->setCornerRadius(10.0f);
  image->setFillAmount(0.5f);
  step();
  std::tie(lo, hi) = drawnExtent(device());
  EXPECT_NEAR(lo, 300.0f, 1e-3f);
  EXPECT_NEAR(hi, 500.0f, 1e-3f);
}

TEST_F(UIFixture, SliderValueIsClampedAndDrivesItsFill) {
  platform::SceneObject* object = imageBox(root, "Slider", {960, 540}, {1000, 40});
  platform::SceneObject* fill = object->createChild("Fill");
  auto* fillLayout = fill->addComponent<platform::RectLayout>();
  auto* fillImage = fill->addComponent<Image>();
  auto* slider = object->addComponent<Slider>();
  slider->setFillRect(fillLayout);
  slider->setFillImage(fillImage);
  std::vector<float> heard;
  auto token = slider->addValueListener([&](float v) { heard.push_back(v); });

  slider->setMaxValue(200.0f);
  slider->setValue(50.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(fillLayout->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0.25f);
  slider->setValue(500.0f);
  EXPECT_FLOAT_EQ(slider->value(), 200.0f);
  slider->setValue(200.0f);  // no change, no event
  EXPECT_EQ(heard, (std::vector<float>{50.0f, 200.0f}));
  // A lower maximum pulls the value down with it.
  slider->setMaxValue(100.0f);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);

  // Pressing and dragging sets the value from the pointer's position along the slider.
  input().injectPointerDown(screen({460 + 250, 540}));
  step();
  EXPECT_NEAR(slider->value(), 25.0f, 1e-3f);
  input().injectPointerMove(screen({2000, 540}));
  step();
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  input().injectPointerUp(screen({2000, 540}));

  // A display bar (not interactable) ignores the pointer and lets it through.
  int clicks = 0;
  button(root, "Behind", {960, 540}, {1000, 40}, clicks);
  object->setParent(root);  // drawn last again: on top of the button
  slider->setInteractable(false);
  tap({960, 540});
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
  int clicks = 0;
  platform::Button* b = button(root, "B", {500, 500}, {200, 100}, clicks);
  auto* image = b->getComponent<Image>();
  step();
  EXPECT_EQ(image->tint(), glm::vec4(1.0f));
  input().injectPointerDown(screen({500, 500}));
  step();
  EXPECT_LT(image->tint().r, 1.0f);
  input().injectPointerUp(screen({500, 500}));
  step();
  EXPECT_EQ(image->tint(), glm::vec4(1.0f));
  b->setInteractable(false);
  EXPECT_LT(image->tint().a, 1.0f);
  EXPECT_EQ(image->color(), glm::vec4(1.0f));  // the game's own colour is left alone
}

}  // namespace
}  // namespace cg::test
