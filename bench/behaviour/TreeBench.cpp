// Behaviour-tree tick cost: 500 mobs running a mob-like tree (a selector of sequences
// with conditionals, a reactive skill branch and running actions), ticked directly and
// through their components in a scene frame.

#include "platform/behaviour/BehaviorTree.h"
#include "platform/behaviour/TaskRegistry.h"
#include "platform/behaviour/TreeInstance.h"
#include "platform/behaviour/TreeLibrary.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cg::platform;

// Both benchmarks build this many mobs, and reportPerTree divides by it, so the per-tree figure
// stays right when it changes.
constexpr int kMobs = 500;

// What the tasks ask about, as the game's tasks ask a mob component.
struct BenchMob : Component {
  // Advanced by BenchIsFree alone, once per update, so the skill window moves with the tree's own
  // evaluations and not with time.
  int m_tick = 0;
  int m_castTicks = 0;
  float m_moved = 0.0f;
  bool m_frozen = false;
  // Open for 5 counts out of 60: 0 to 4, then 60 to 64, and so on.
  bool skillReady() const { return m_tick % 60 < 5; }
};

// The game's tasks cache the component they talk to; so do these.
class MobTask {
 protected:
  // Looks the component up until it is found and then keeps the pointer. A later change of the
  // tree variable goes unnoticed, so MobGameObj has to be set before the first tick.
  BenchMob* mob() {
    if (!m_cached) {
      SceneObject* o = m_mobGameObj.object();
      m_cached = o ? o->getComponent<BenchMob>() : nullptr;
    }
    return m_cached;
  }

 public:
  // Public because mobTree() binds it to the "mob" attribute through a member pointer.
  SharedObject m_mobGameObj;

 private:
  BenchMob* m_cached = nullptr;
};

class BenchIsFree : public Conditional, public MobTask {
 protected:
  // Has a side effect besides its answer: it moves the counter that BenchSkillReady reads next in
  // the same sequence.
  TaskStatus onUpdate() override {
    BenchMob* m = mob();
    if (!m) return TaskStatus::Failure;
    ++m->m_tick;
    return m->m_frozen ? TaskStatus::Failure : TaskStatus::Success;
  }
};

class BenchSkillReady : public Conditional, public MobTask {
 protected:
  TaskStatus onUpdate() override {
    BenchMob* m = mob();
    return m && m->skillReady() ? TaskStatus::Success : TaskStatus::Failure;
  }
};

class BenchCast : public Action, public MobTask {
 protected:
  // Restarts the count, which lives on the mob and would otherwise still hold the last cast's 10.
  void onStart() override {
    if (BenchMob* m = mob()) m->m_castTicks = 0;
  }
  TaskStatus onUpdate() override {
    BenchMob* m = mob();
    if (!m) return TaskStatus::Failure;
    // Nine updates return Running and the tenth returns Success, so one cast spans ten updates.
    return ++m->m_castTicks >= 10 ? TaskStatus::Success : TaskStatus::Running;
  }
};

class BenchHasPlayer : public Conditional {
 public:
  SharedObject m_player;

 protected:
  TaskStatus onUpdate() override { return m_player.object() ? TaskStatus::Success : TaskStatus::Failure; }
};

class BenchMoveTo : public Action, public MobTask {
 public:
  float m_range = 1.0f;

 protected:
  TaskStatus onUpdate() override {
    BenchMob* m = mob();
    if (!m) return TaskStatus::Failure;
    m->m_moved += deltaTime();
    // Never succeeds: with a mob and a player present, this branch keeps running and the selector
    // has no reason to go on to Wait.
    return TaskStatus::Running;
  }
};

// Element and attribute names must match the names registered in mobTree(). The $ names refer to
// the variables that each benchmark sets per mob.
const char* kMobTree = R"(<BehaviorTree restartWhenComplete="true">
  <Variables>
    <Variable name="MobGameObj" type="Object"/>
    <Variable name="Player" type="Object"/>
  </Variables>
  <Selector>
    <Sequence abort="lowerPriority">
      <BenchIsFree mob="$MobGameObj"/>
      <BenchSkillReady mob="$MobGameObj"/>
      <BenchCast mob="$MobGameObj"/>
    </Sequence>
    <Sequence>
      <BenchHasPlayer player="$Player"/>
      <BenchMoveTo mob="$MobGameObj" range="1.5"/>
    </Sequence>
    <Wait seconds="0.5"/>
  </Selector>
</BehaviorTree>)";

// Registers the task types before parsing the text that names them. Returns null after printing
// the reason if the tree is rejected, and both benchmarks then skip.
std::shared_ptr<const TreeAsset> mobTree() {
  auto& registry = TaskRegistry::shared();
  registry.add<BenchIsFree>("BenchIsFree").field("mob", &BenchIsFree::m_mobGameObj);
  registry.add<BenchSkillReady>("BenchSkillReady").field("mob", &BenchSkillReady::m_mobGameObj);
  registry.add<BenchCast>("BenchCast").field("mob", &BenchCast::m_mobGameObj);
  registry.add<BenchHasPlayer>("BenchHasPlayer").field("player", &BenchHasPlayer::m_player);
  registry.add<BenchMoveTo>("BenchMoveTo")
      .field("mob", &BenchMoveTo::m_mobGameObj)
      .field("range", &BenchMoveTo::m_range);
  std::string error;
  auto asset = TreeLibrary::shared().loadFromText(kMobTree, "bench-mob.xml", &error);
  if (!asset) std::fprintf(stderr, "bench tree rejected: %s\n", error.c_str());
  return asset;
}

void reportPerTree(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kMobs);
  // Rate and invert together turn trees per second into seconds per tree: 1000 iterations are 500
  // 000 ticks, and if they take 0.05 s the counter shows 100 ns.
  state.counters["per_tree"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMobs,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The runtime alone: 500 instances of one compiled tree.
void BM_TreeTick(benchmark::State& state) {
  auto asset = mobTree();
  if (!asset) return state.SkipWithError("tree rejected");
  Engine engine;
  SceneObject* player = engine.scene().createObject("Player");
  std::vector<std::unique_ptr<TreeInstance>> trees;
  std::string error;
  for (int i = 0; i < kMobs; ++i) {
    SceneObject* mob = engine.scene().createObject("Mob");
    // After the first increment the counters run from 1 to 500, and 44 of them fall inside the
    // window. Equal starts would make all the mobs cast in the same ticks.
    mob->addComponent<BenchMob>()->m_tick = i;  // spread the skill windows
    auto tree = std::make_unique<TreeInstance>(asset);
    tree->setVariable("MobGameObj", Ref<SceneObject>(mob), error);
    tree->setVariable("Player", Ref<SceneObject>(player), error);
    trees.push_back(std::move(tree));
  }
  for (auto _ : state) {
    // Keeps the returned status observable, so the optimiser can't treat the tick's result as
    // unused.
    for (auto& tree : trees) benchmark::DoNotOptimize(tree->tick(0.016f));
  }
  reportPerTree(state);
}
BENCHMARK(BM_TreeTick)->Unit(benchmark::kMicrosecond);

// The same trees on BehaviorTree components, ticked by the scene's frame-tick pass.
void BM_TreeComponentsFrame(benchmark::State& state) {
  // The asset itself is dropped here; the call is needed to register the tasks and to check the
  // text before the components load it.
  if (!mobTree()) return state.SkipWithError("tree rejected");
  Engine engine;
  SceneObject* player = engine.scene().createObject("Player");
  for (int i = 0; i < kMobs; ++i) {
    SceneObject* mob = engine.scene().createObject("Mob");
    mob->addComponent<BenchMob>()->m_tick = i;
    // The tree sits on a child object while BenchMob is on the parent, so the tasks reach it
    // through the MobGameObj variable.
    auto* tree = mob->createChild("AI")->addComponent<BehaviorTree>();
    tree->setTree(TreeLibrary::shared().loadFromText(kMobTree, "bench-mob.xml"));
    tree->setVariable("MobGameObj", mob);
    tree->setVariable("Player", player);
  }
  // Run once outside the timed loop, so the components' one-off start work stays out of the
  // figures.
  engine.scene().runFrameTicks(0.016f);  // start steps
  for (auto _ : state) engine.scene().runFrameTicks(0.016f);
  reportPerTree(state);
}
BENCHMARK(BM_TreeComponentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
