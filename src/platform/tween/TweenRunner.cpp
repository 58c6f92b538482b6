/*
 * Advances tweens and sequences from an engine hook and recycles the ones that ended. Nodes live
 * in reusable slots that a handle reaches by index and generation, and new nodes enter the top
 * list that update() walks. Appending a tween makes it nested, after which its sequence advances
 * it through the same recursive advance(). Setters and callbacks may create or kill tweens while a
 * node is being advanced, so killing only marks a node DONE and slots are freed in the second half
 * of update().
 */
#include "platform/tween/TweenRunner.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace cg::platform {
namespace {

constexpr std::uint32_t kNoParent = 0xffffffffu;
// Results of advance(): still running, or stopped without completing.
constexpr double kRunning = -1.0;
constexpr double kStopped = -2.0;

enum class State : std::uint8_t { FREE, WAITING, RUNNING, DONE };
enum class StepKind : std::uint8_t { TWEEN, INTERVAL, CALLBACK };

struct Step {
  StepKind kind;
  // Slot of the child, for TWEEN steps only. It needs no generation because the child is released
  // only together with this sequence.
  std::uint32_t node;
  float seconds;
  std::function<void()> callback;
};

// Negative, zero, NaN and infinite lengths all become 0, which ends the step as soon as it is
// reached.
float sanitizeSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

enum class TweenRunner::Kind : std::uint8_t { TWEEN, SEQUENCE };

struct TweenRunner::Node {
  // Raised on release, so handles to a slot's former tween stop matching; a default handle carries
  // 0.
  std::uint32_t generation = 1;
  State state = State::FREE;
  Kind kind = Kind::TWEEN;
  // Read on top-level nodes only; steps get their time from the sequence.
  bool unscaled = false;
  bool nested = false;  // a step of a sequence; advanced only by it
  bool fresh = true;    // the next update only starts it
  std::uint32_t parent = kNoParent;
  std::shared_ptr<Life> owner;
  std::function<void()> onComplete;
  // tween
  Ease ease = Ease::LINEAR;
  float duration = 0.0f;
  double elapsed = 0.0;
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  Tween::Getter get;
  Tween::Setter set;
  // sequence
  std::vector<Step> steps;
  std::size_t current = 0;
  double stepElapsed = 0.0;

  bool ownerAlive() const { return owner && owner->alive; }
  bool live() const { return state == State::WAITING || state == State::RUNNING; }
};

TweenRunner::TweenRunner(Engine& engine) : m_engine(engine), m_previous(s_current) {
  s_current = this;
  m_hook = engine.afterRoutinesHooks().add([this] {
    const Clock& clock = m_engine.clock();
    // While the clock is paused playDeltaTime() is 0, unlike unscaledDeltaTime(), so a pause holds
    // unscaled tweens too.
    update(clock.deltaTime(), clock.playDeltaTime());
  });
}

TweenRunner::~TweenRunner() {
  m_hook.reset();
  if (s_current == this) s_current = m_previous;
}

std::unique_ptr<TweenRunner> TweenRunner::install(Engine& engine) { return std::make_unique<TweenRunner>(engine); }

Tween TweenRunner::create(Kind kind, const Tracked& owner) {
  std::uint32_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back(std::make_unique<Node>());
  }
  // Slots are reused, so state left by a former tween is reset here; the generation keeps the
  // value release() gave it.
  Node& n = *m_nodes[index];
  n.state = State::WAITING;
  n.kind = kind;
  n.unscaled = false;
  n.nested = false;
  n.fresh = true;
  n.parent = kNoParent;
  n.owner = owner.life();
  n.ease = Ease::LINEAR;
  n.duration = 0.0f;
  n.elapsed = 0.0;
  n.current = 0;
  n.stepElapsed = 0.0;
  m_top.push_back(index);
  return Tween(this, index, n.generation);
}

// DONE nodes still resolve until update() recycles them, so callers that need a running one test
// live() as well.
TweenRunner::Node* TweenRunner::resolve(std::uint32_t index, std::uint32_t generation) const {
  if (index >= m_nodes.size()) return nullptr;
  Node* n = m_nodes[index].get();
  return n->generation == generation && n->state != State::FREE ? n : nullptr;
}

TweenRunner::Node* TweenRunner::rootOf(Node* node) const {
  while (node->nested && node->parent != kNoParent) node = m_nodes[node->parent].get();
  return node;
}

bool TweenRunner::running(const Node& node, std::uint32_t generation) const {
  return node.generation == generation && node.live();
}

void TweenRunner::finish(Node& node) {
  // DONE comes before the callback, so inside it the handle reads as inactive and setOnComplete()
  // cannot replace the function being run.
  node.state = State::DONE;
  if (node.onComplete) node.onComplete();
}

// Returns the unused seconds if the node completed, else one of the two negative codes, which a
// tween's leftover of 0 or more cannot equal. Node pointers stay valid when callbacks add tweens,
// as m_nodes holds each node by its own pointer.
double TweenRunner::advance(std::uint32_t index, double dt) {
  Node* n = m_nodes[index].get();
  const std::uint32_t generation = n->generation;
  if (!n->live()) return kStopped;
  if (!n->ownerAlive()) {
    n->state = State::DONE;  // silently: the target went with its owner
    return kStopped;
  }

  if (n->kind == Kind::TWEEN) {
    if (n->state == State::WAITING) {
      // Read on the first advance, not at creation, so a sequence step starts from where earlier
      // steps left the value.
      n->from = n->get ? n->get() : n->to;
      n->state = State::RUNNING;
    }
    n->elapsed += dt;
    // With a duration of 0.5, elapsed at 0.48 and dt 0.05, the tween ends with 0.03 left over. A
    // duration of 0 ends here even with dt 0, so the division below never divides by 0.
    if (n->elapsed >= n->duration) {
      const double leftover = n->elapsed - n->duration;
      if (n->set) n->set(n->to);
      if (!running(*n, generation)) return kStopped;
      finish(*n);
      return leftover;
    }
    const float t = applyEase(n->ease, static_cast<float>(n->elapsed / n->duration));
    if (n->set) n->set(glm::mix(n->from, n->to, t));
    return running(*n, generation) ? kRunning : kStopped;
  }

  // A sequence: steps one after another, each taking what the previous one left over.
  n->state = State::RUNNING;
  // Example: a 0.1 s tween followed by a 0.2 s interval, with dt 0.15, gets 0.05 back from the
  // tween and stores it in stepElapsed, leaving 0.15 of the interval for later updates.
  double left = dt;
  while (n->current < n->steps.size()) {
    // The reference holds across callbacks because openSequence() refuses a sequence that is
    // RUNNING, so steps cannot grow here.
    Step& step = n->steps[n->current];
    switch (step.kind) {
      case StepKind::CALLBACK: {
        ++n->current;
        if (step.callback) step.callback();
        if (!running(*n, generation)) return kStopped;
        break;
      }
      case StepKind::INTERVAL: {
        const double need = step.seconds - n->stepElapsed;
        if (left < need) {
          n->stepElapsed += left;
          return kRunning;
        }
        left -= need;
        n->stepElapsed = 0.0;
        ++n->current;
        break;
      }
      case StepKind::TWEEN: {
        const double result = advance(step.node, left);
        // Checked before the result: the step's setter or callback may have killed this sequence,
        // and then the leftover must not start the next step.
        if (!running(*n, generation)) return kStopped;
        if (result == kRunning) return kRunning;
        if (result == kStopped) {
          n->state = State::DONE;  // a step lost its owner: the whole sequence stops
          return kStopped;
        }
        left = result;
        ++n->current;
        break;
      }
    }
  }
  finish(*n);
  return left;
}

void TweenRunner::update(float scaledDelta, float unscaledDelta) {
  // Index walk: callbacks may add tweens, which then get their first (starting) update now.
  for (std::size_t i = 0; i < m_top.size(); ++i) {
    const std::uint32_t index = m_top[i];
    Node& n = *m_nodes[index];
    if (n.nested || !n.live()) continue;
    double dt = n.unscaled ? unscaledDelta : scaledDelta;
    if (n.fresh) {
      n.fresh = false;
      dt = 0.0;
    }
    advance(index, dt);
  }
  // Recycle what ended; steps of sequences leave the top list and go with their sequence.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < m_top.size(); ++i) {
    const std::uint32_t index = m_top[i];
    Node& n = *m_nodes[index];
    // A step listed after its sequence is reached once that was released, and is then FREE and no
    // longer nested, so both tests are needed.
    if (n.state == State::FREE || n.nested) continue;
    if (n.state == State::DONE) {
      release(index);
      continue;
    }
    m_top[keep++] = index;
  }
  m_top.resize(keep);
}

void TweenRunner::release(std::uint32_t index) {
  Node& n = *m_nodes[index];
  if (n.state == State::FREE) return;
  for (const Step& step : n.steps) {
    if (step.kind == StepKind::TWEEN) release(step.node);
  }
  n.state = State::FREE;
  ++n.generation;
  n.owner.reset();
  n.onComplete = nullptr;
  n.get = nullptr;
  n.set = nullptr;
  n.steps.clear();
  n.nested = false;
  n.parent = kNoParent;
  m_free.push_back(index);
}

std::size_t TweenRunner::activeCount() const {
  std::size_t count = 0;
  for (const std::uint32_t index : m_top) {
    const Node& n = *m_nodes[index];
    if (!n.nested && n.live() && n.ownerAlive()) ++count;
  }
  return count;
}

// Marks top-level nodes only; their steps read as inactive through rootOf(). Slots and stored
// callbacks are freed by the next update().
void TweenRunner::killAll() {
  for (const std::uint32_t index : m_top) {
    Node& n = *m_nodes[index];
    if (!n.nested && n.live()) n.state = State::DONE;
  }
}

// ---------------------------------------------------------------- requests from handles

Tween TweenRunner::createTween(const Tracked& owner, Tween::Getter get, Tween::Setter set, const glm::vec4& to,
                               float seconds) {
  Tween handle = create(Kind::TWEEN, owner);
  Node& n = *m_nodes[handle.m_index];
  n.get = std::move(get);
  n.set = std::move(set);
  n.to = to;
  n.duration = sanitizeSeconds(seconds);
  return handle;
}

Tween TweenRunner::createSequence(const Tracked& owner) { return create(Kind::SEQUENCE, owner); }

void TweenRunner::setEase(const Tween& handle, Ease ease) {
  if (Node* n = resolve(handle.m_index, handle.m_generation)) n->ease = ease;
}

void TweenRunner::setUnscaled(const Tween& handle, bool unscaled) {
  if (Node* n = resolve(handle.m_index, handle.m_generation)) n->unscaled = unscaled;
}

void TweenRunner::setOnComplete(const Tween& handle, std::function<void()> callback) {
  if (Node* n = resolve(handle.m_index, handle.m_generation); n && n->live()) n->onComplete = std::move(callback);
}

TweenRunner::Node* TweenRunner::openSequence(const Tween& handle, const char* operation) {
  Node* seq = resolve(handle.m_index, handle.m_generation);
  // A nested sequence never has fresh cleared, so for it the state alone closes the list once its
  // step begins.
  if (!seq || seq->kind != Kind::SEQUENCE || seq->state != State::WAITING || !seq->fresh) {
    log::error("tween: {0}() needs a sequence that has not started; the step is ignored", operation);
    return nullptr;
  }
  return seq;
}

void TweenRunner::append(const Tween& sequence, const Tween& tween) {
  Node* seq = openSequence(sequence, "append");
  if (!seq) return;
  Node* child = tween.m_runner.get() == this ? resolve(tween.m_index, tween.m_generation) : nullptr;
  // The rootOf() test catches cycles: a sequence appended to itself, or to one nested inside it,
  // would make advance() recurse without end.
  if (!child || child->state != State::WAITING || !child->fresh || child->nested || rootOf(seq) == child) {
    log::error("tween: append() takes a tween that has not started and is in no sequence; the step is ignored");
    return;
  }
  child->nested = true;
  child->parent = sequence.m_index;
  seq->steps.push_back(Step{StepKind::TWEEN, tween.m_index, 0.0f, {}});
}

void TweenRunner::appendInterval(const Tween& sequence, float seconds) {
  if (Node* seq = openSequence(sequence, "appendInterval")) {
    seq->steps.push_back(Step{StepKind::INTERVAL, 0, sanitizeSeconds(seconds), {}});
  }
}

void TweenRunner::appendCallback(const Tween& sequence, std::function<void()> callback) {
  if (Node* seq = openSequence(sequence, "appendCallback")) {
    seq->steps.push_back(Step{StepKind::CALLBACK, 0, 0.0f, std::move(callback)});
  }
}

bool TweenRunner::isActive(const Tween& handle) const {
  Node* n = resolve(handle.m_index, handle.m_generation);
  if (!n || !n->live() || !n->ownerAlive()) return false;
  Node* root = rootOf(n);
  return root->live() && root->ownerAlive();
}

// Ends the outermost sequence too, since it cannot go on without its step. Only states change, so
// a setter or callback of the same tween may call this.
void TweenRunner::kill(const Tween& handle) {
  Node* n = resolve(handle.m_index, handle.m_generation);
  if (!n) return;
  Node* root = rootOf(n);
  if (root->live()) root->state = State::DONE;
  if (n->live()) n->state = State::DONE;
}

}  // namespace cg::platform
