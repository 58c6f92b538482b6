// Engine core costs: frame-tick dispatch against a plain loop of the same virtual calls,
// routine resumption, and template instantiation.

#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/time/Routine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cg::platform;

// The work each tick does is the same in both benchmarks, so the difference is dispatch.
// Three kinds, as a real scene mixes kinds: a single kind would let the compiler guess
// the call target in the plain loop and hide the cost of a real virtual call.
struct Ticker : Component {
  float m_acc = 0.0f;
  // Public here so the plain loop below can make the same virtual call.
  void onFrameTick(float dt) override { m_acc += dt; }
};
struct TickerB : Ticker {
  void onFrameTick(float dt) override { m_acc += 2.0f * dt; }
};
struct TickerC : Ticker {
  void onFrameTick(float dt) override { m_acc -= dt; }
};

Ticker* addTicker(SceneObject* obj, int kind) {
  switch (kind) {
    case 0:
      return obj->addComponent<Ticker>();
    case 1:
      return obj->addComponent<TickerB>();
    default:
      return obj->addComponent<TickerC>();
  }
}

constexpr int kObjects = 10000;
constexpr int kComponentsPerObject = 3;

void BM_FrameTickDispatch(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kObjects; ++i) {
    SceneObject* obj = engine.scene().createObject("O");
    for (int c = 0; c < kComponentsPerObject; ++c) addTicker(obj, c);
  }
  engine.scene().runFrameTicks(0.016f);  // run start steps once
  for (auto _ : state) engine.scene().runFrameTicks(0.016f);
  state.SetItemsProcessed(state.iterations() * kObjects * kComponentsPerObject);
}
BENCHMARK(BM_FrameTickDispatch)->Unit(benchmark::kMicrosecond);

// The same virtual calls on the very same components, by a plain loop: the difference to
// BM_FrameTickDispatch is what the engine's dispatch adds.
void BM_PlainLoopSameComponents(benchmark::State& state) {
  Engine engine;
  std::vector<Ticker*> list;
  for (int i = 0; i < kObjects; ++i) {
    SceneObject* obj = engine.scene().createObject("O");
    for (int c = 0; c < kComponentsPerObject; ++c) list.push_back(addTicker(obj, c));
  }
  for (auto _ : state) {
    for (Ticker* t : list) t->onFrameTick(0.016f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects * kComponentsPerObject);
}
BENCHMARK(BM_PlainLoopSameComponents)->Unit(benchmark::kMicrosecond);

// The same virtual calls over small objects allocated back to back: the best case.
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void tick(float dt) = 0;
};
struct PlainTicker : PlainBase {
  float m_acc = 0.0f;
  void tick(float dt) override { m_acc += dt; }
};
struct PlainTickerB : PlainTicker {
  void tick(float dt) override { m_acc += 2.0f * dt; }
};
struct PlainTickerC : PlainTicker {
  void tick(float dt) override { m_acc -= dt; }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> owned;
  std::vector<PlainBase*> list;
  for (int i = 0; i < kObjects * kComponentsPerObject; ++i) {
    switch (i % 3) {
      case 0:
        owned.push_back(std::make_unique<PlainTicker>());
        break;
      case 1:
        owned.push_back(std::make_unique<PlainTickerB>());
        break;
      default:
        owned.push_back(std::make_unique<PlainTickerC>());
        break;
    }
    list.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (PlainBase* p : list) p->tick(0.016f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects * kComponentsPerObject);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

struct Looper : Component {
  int m_count = 0;
  Routine loop() {
    for (;;) {
      ++m_count;
      co_await nextFrame();
    }
  }
};

void BM_RoutineResume(benchmark::State& state) {
  Engine engine;
  const auto routines = static_cast<int>(state.range(0));
  for (int i = 0; i < routines; ++i) {
    auto* looper = engine.scene().createObject("R")->addComponent<Looper>();
    looper->startRoutine(looper->loop());
  }
  for (auto _ : state) {
    engine.clock().beginFrame(0.016f);
    engine.routines().resumeDue();
  }
  state.SetItemsProcessed(state.iterations() * routines);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct Part : Component {
  float m_speed = 0.0f;
  Ref<SceneObject> m_anchor;
};

constexpr const char* kTenObjects = R"({
  "name": "Mob",
  "components": [ { "type": "BenchPart", "fields": { "speed": 3, "anchor": "Render/HUD_POS" } } ],
  "children": [
    { "name": "Render", "components": [ { "type": "BenchPart" } ],
      "children": [ { "name": "HUD_POS" }, { "name": "Body" }, { "name": "Eye" } ] },
    { "name": "Fragments", "active": false,
      "children": [ { "name": "F1" }, { "name": "F2" }, { "name": "F3" }, { "name": "F4" } ] }
  ]
})";

void BM_TemplateInstantiate10Objects(benchmark::State& state) {
  ComponentRegistry registry;
  registry.add<Part>("BenchPart").field("speed", &Part::m_speed).field("anchor", &Part::m_anchor);
  const auto root = std::filesystem::temp_directory_path() / "cg-bench-templates";
  std::filesystem::create_directories(root / "templates" / "Bench");
  std::ofstream(root / "templates" / "Bench" / "Mob.json") << kTenObjects;
  Resources resources;
  resources.addRoot(root);
  TemplateLibrary library(resources, registry);
  Engine engine;
  if (!library.instantiate("Bench/Mob", nullptr, engine.scene())) {
    state.SkipWithError("template did not build");
    return;
  }
  // The compiled template is cached: this measures cloning into the scene.
  for (auto _ : state) {
    SceneObject* mob = library.instantiate("Bench/Mob", nullptr, engine.scene());
    state.PauseTiming();
    mob->destroy();
    engine.scene().flushDestroyed();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_TemplateInstantiate10Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
