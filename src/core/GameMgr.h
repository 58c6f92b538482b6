#pragma once
// The entry of the game once the scene is built: before its first frame tick it shows
// the main menu; every frame tick it drives its action queue, updating the head action
// only: FAIL empties the queue, SUCCESS removes the head (the next one is updated on
// the following frame), RUNING leaves the queue as it is.

#include "core/Action.h"
#include "core/base/SingleInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/HookList.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

class GameMgr : public platform::Component, public SingleInstance<GameMgr> {
 public:
  GameMgr();
  ~GameMgr() override;

  /// Replaces the queue with: open the transition screen, reset the handlers, close it.
  void doStartPlayAction();
  /// Appends an action to the queue.
  void addAction(std::unique_ptr<Action> action);
  std::size_t actionCount() const { return m_listStartPlayAction.size(); }

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrameTick(float deltaTime) override;
  void onDestroy() override;

 private:
  std::deque<std::unique_ptr<Action>> m_listStartPlayAction;
  std::uint64_t m_queueGeneration = 0;  // bumped whenever the queue is replaced
  platform::HookList<>::Token m_adToken;
};

}  // namespace cg
