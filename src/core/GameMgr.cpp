#include "core/GameMgr.h"

#include "platform/ads/AdServices.h"
#include "platform/scene/Engine.h"
#include "ui/UIMgr.h"

namespace cg {

GameMgr::GameMgr() = default;
GameMgr::~GameMgr() = default;

void GameMgr::doStartPlayAction() {
  m_listStartPlayAction.clear();
  ++m_queueGeneration;
  m_listStartPlayAction.push_back(std::make_unique<TransitionUIOpenAction>());
  m_listStartPlayAction.push_back(std::make_unique<InitHandlerAction>());
  m_listStartPlayAction.push_back(std::make_unique<TransitionUICloseAction>());
}

void GameMgr::addAction(std::unique_ptr<Action> action) {
  if (action) m_listStartPlayAction.push_back(std::move(action));
}

void GameMgr::onCreate() {
  publishInstance();
  // Ad networks advance and hand their callbacks over at the start of every frame, on
  // the main thread, before any screen or actor runs.
  m_adToken = engine().frameStartHooks().add(
      [this] { platform::AdServices::shared().update(engine().clock().unscaledDeltaTime()); });
}

void GameMgr::onDestroy() {
  m_adToken.reset();
  withdrawInstance();
}

void GameMgr::onStart() {
  if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_START_SELECT);
}

void GameMgr::onFrameTick(float deltaTime) {
  (void)deltaTime;
  if (m_listStartPlayAction.empty()) return;
  // The head is held outside the queue while it runs, so an update that rebuilds the
  // queue cannot destroy the action it is running in.
  std::unique_ptr<Action> head = std::move(m_listStartPlayAction.front());
  m_listStartPlayAction.pop_front();
  const std::uint64_t generation = m_queueGeneration;
  const Action::ActionState state = head->update();
  if (generation != m_queueGeneration) return;  // replaced by a new queue: the old head is done
  if (state == Action::ActionState::FAIL) {
    m_listStartPlayAction.clear();
  } else if (state == Action::ActionState::RUNING) {
    m_listStartPlayAction.push_front(std::move(head));
  }
}

}  // namespace cg
