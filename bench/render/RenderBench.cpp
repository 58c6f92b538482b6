// Render and UI costs: submitting 5 000 sprites from two atlases per frame (headless
// back end: culling, sorting, vertex building and batching without the SDL calls; window
// back end under a display, where it exists), and text label re-layout.

#include "../support/BenchBoot.h"
#include "app/GameBoot.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace cg::platform;

constexpr int kSprites = 5000;

/// A booted engine, headless or in a window.
cg::bench::BenchBoot makeBoot(bool headless) {
  cg::app::BootSettings settings;
  settings.headless = headless;
  return cg::bench::BenchBoot("render", settings);
}

/// 5 000 sprites spread over the view, from the DemoShapes and Demo atlases. With
/// `interleaved` the sorting orders mix textures (a draw call per texture change);
/// otherwise each texture has its own order, the best case for batching.
void buildSprites(Scene& scene, bool interleaved) {
  scene.createObject("Camera")->addComponent<Camera>();
  const char* sprites[] = {"DemoShapes:gem", "DemoShapes:star", "DemoShapes:hexagon", "Demo:icon_coin",
                           "Demo:icon_mana"};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-9.0f, 9.0f), y(-5.0f, 5.0f), angle(0.0f, 360.0f);
  std::uniform_int_distribution<int> order(0, 9);
  for (int i = 0; i < kSprites; ++i) {
    SceneObject* object = scene.createObject("S");
    object->transform().setLocalPosition(glm::vec2(x(rng), y(rng)));
    object->transform().setLocalEulerAngles({0.0f, 0.0f, angle(rng)});
    object->transform().setLocalScale(glm::vec3(0.4f, 0.4f, 1.0f));
    auto* renderer = object->addComponent<SpriteRenderer>();
    const int kind = i % 5;
    renderer->setSprite(SpriteLibrary::shared().sprite(sprites[kind]));
    renderer->setSortingOrder(interleaved ? order(rng) : kind);
  }
}

void runSprites(benchmark::State& state, bool headless) {
  cg::bench::BenchBoot boot = makeBoot(headless);
  if (!boot.boot().startupError().empty()) {
    state.SkipWithError(("no window: " + boot.boot().startupError()).c_str());
    return;
  }
  buildSprites(boot.boot().engine().scene(), state.range(0) != 0);
  Renderer& renderer = boot.boot().renderer();
  renderer.renderFrame();  // sorts once and loads the textures
  for (auto _ : state) renderer.renderFrame();
  state.counters["sprites"] = renderer.stats().spritesDrawn;
  state.counters["drawCalls"] = renderer.stats().drawCalls();
}

void BM_DrawSprites5000Headless(benchmark::State& state) { runSprites(state, true); }
BENCHMARK(BM_DrawSprites5000Headless)->Arg(0)->Arg(1)->ArgName("interleaved")->Unit(benchmark::kMicrosecond);

/// Needs a display (run under xvfb-run); reports an error and skips without one.
void BM_DrawSprites5000Window(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  runSprites(state, false);
}
BENCHMARK(BM_DrawSprites5000Window)->Arg(0)->Arg(1)->ArgName("interleaved")->Unit(benchmark::kMicrosecond);

/// A HUD label whose text changes every frame (a gold counter), laid out again each time;
/// `wrap` adds a long wrapped two-language text box.
void BM_TextLabelRelayout(benchmark::State& state) {
  cg::bench::BenchBoot boot = makeBoot(true);
  Scene& scene = boot.boot().engine().scene();
  SceneObject* root = scene.createObject("UI");
  auto* canvas = root->addComponent<Canvas>();
  SceneObject* object = root->createChild("Label");
  auto* layout = object->addComponent<RectLayout>();
  layout->setSizeDelta(state.range(0) ? glm::vec2(600.0f, 400.0f) : glm::vec2(300.0f, 60.0f));
  auto* label = object->addComponent<TextLabel>();
  label->setFontSize(36.0f);
  UISystem& ui = boot.boot().ui();
  RenderDevice& device = boot.boot().renderer().device();
  const std::string prefix =
      state.range(0) ? "每过十关便会出现首领 Every tenth level brings a boss with its own pattern; gold: " : "Gold ";
  std::uint64_t frame = 0;
  for (auto _ : state) {
    label->setText(prefix + std::to_string(frame % 100000));
    label->layout(ui.textCache(), device, canvas->scaleFactor(), layout->size(), ++frame);
    if (frame % 1024 == 0) ui.textCache().collect(frame, 0);
  }
  state.counters["textHeight"] = label->textSize().y;
}
BENCHMARK(BM_TextLabelRelayout)->Arg(0)->Arg(1)->ArgName("wrap")->Unit(benchmark::kMicrosecond);

}  // namespace
