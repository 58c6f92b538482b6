#pragma once
// A queued step of GameMgr's action queue. The queue driver updates only the head
// action, once per frame, and acts on its state; it never calls start() or end().

#include <cstdint>

namespace cg {

class Action {
 public:
  enum class ActionState : std::int32_t {
    RUNING = 0,   ///< keep the step at the head of the queue
    SUCCESS = 1,  ///< the step is finished: remove it
    FAIL = 2,     ///< abort the whole queue
  };

  virtual ~Action() = default;
  virtual void start() {}
  virtual ActionState update() { return ActionState::RUNING; }
  virtual void end() {}
};

/// Shows the transition screen.
class TransitionUIOpenAction : public Action {
 public:
  void start() override;
  ActionState update() override { return ActionState::SUCCESS; }
};

/// Resets the battle state of the handlers.
class InitHandlerAction : public Action {
 public:
  void start() override;
  ActionState update() override { return ActionState::SUCCESS; }
};

/// Hides the transition screen.
class TransitionUICloseAction : public Action {
 public:
  void start() override;
  ActionState update() override { return ActionState::SUCCESS; }
};

/// Holds the queue until the player exists; never finishes by itself.
class WaitCreatePlayerAction : public Action {};

}  // namespace cg
