#pragma once
// Runs every tween of an engine once per frame, in the after-routines phase. Tweens live
// in pooled slots that are reused with a new generation, so a stale handle is detected
// and a running tween costs no allocation per frame. Slots of finished tweens are only
// recycled after the update that finished them, so callbacks may create and kill tweens
// freely while the runner walks its list.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cg::platform {

class Engine;

class TweenRunner : public Tracked {
 public:
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  /// Makes a runner driven by `engine`'s after-routines hook; keep it for the engine's life.
  /// The newest runner alive is the one `Tween::to` and friends use.
  static std::unique_ptr<TweenRunner> install(Engine& engine);
  static TweenRunner* current() { return s_current; }

  /// Advances every top-level tween: `scaledDelta` for game-time ones, `unscaledDelta`
  /// for real-time ones. Called by the hook; tests may call it directly.
  void update(float scaledDelta, float unscaledDelta);

  /// Tweens and sequences running or waiting to start (steps inside sequences not counted).
  std::size_t activeCount() const;
  /// Kills everything without completing.
  void killAll();

 private:
  friend class Tween;
  struct Node;
  enum class Kind : std::uint8_t;

  Tween create(Kind kind, const Tracked& owner);
  Node* resolve(std::uint32_t index, std::uint32_t generation) const;
  Node* rootOf(Node* node) const;
  bool running(const Node& node, std::uint32_t generation) const;
  /// Advances `node` by `dt`; returns the time left over when it completed, or a negative
  /// value while it is still running (or was stopped).
  double advance(std::uint32_t index, double dt);
  void finish(Node& node);
  void release(std::uint32_t index);

  // What the handles ask for; stale handles are ignored.
  Tween createTween(const Tracked& owner, Tween::Getter get, Tween::Setter set, const glm::vec4& to, float seconds);
  Tween createSequence(const Tracked& owner);
  void setEase(const Tween& handle, Ease ease);
  void setUnscaled(const Tween& handle, bool unscaled);
  void setOnComplete(const Tween& handle, std::function<void()> callback);
  Node* openSequence(const Tween& handle, const char* operation);
  void append(const Tween& sequence, const Tween& tween);
  void appendInterval(const Tween& sequence, float seconds);
  void appendCallback(const Tween& sequence, std::function<void()> callback);
  bool isActive(const Tween& handle) const;
  void kill(const Tween& handle);

  Engine& m_engine;
  std::vector<std::unique_ptr<Node>> m_nodes;
  std::vector<std::uint32_t> m_free;
  std::vector<std::uint32_t> m_top;  // top-level tweens in the order they were made
  HookList<>::Token m_hook;
  TweenRunner* m_previous = nullptr;
  static inline TweenRunner* s_current = nullptr;
};

}  // namespace cg::platform
