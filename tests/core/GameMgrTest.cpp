#include "GameEngineFixture.h"
#include "core/Action.h"
#include "core/GameMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace cg::test {
namespace {

/// Returns scripted states and notes every call the driver makes.
struct ScriptedAction : Action {
  struct Log {
    int starts = 0, updates = 0, ends = 0;
  };
  ScriptedAction(Log& log, std::vector<ActionState> states) : m_log(log), m_states(std::move(states)) {}
  void start() override { ++m_log.starts; }
  ActionState update() override {
    ++m_log.updates;
    const std::size_t i = static_cast<std::size_t>(m_log.updates - 1);
    return i < m_states.size() ? m_states[i] : m_states.back();
  }
  void end() override { ++m_log.ends; }
  Log& m_log;
  std::vector<ActionState> m_states;
};

using State = Action::ActionState;

class ActionQueue : public GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    m_mgr = scene().createObject("GameMgr")->addComponent<GameMgr>();
  }
  void add(ScriptedAction::Log& log, std::vector<State> states) {
    m_mgr->addAction(std::make_unique<ScriptedAction>(log, std::move(states)));
  }
  GameMgr* m_mgr = nullptr;
};

TEST_F(ActionQueue, AnEmptyQueueTicksWithoutEffect) {
  EXPECT_EQ(GameMgr::Instance(), m_mgr);
  step(3);
  EXPECT_EQ(m_mgr->actionCount(), 0u);
}

TEST_F(ActionQueue, ThreeSuccessfulActionsLeaveOnePerTick) {
  ScriptedAction::Log a, b, c;
  add(a, {State::SUCCESS});
  add(b, {State::SUCCESS});
  add(c, {State::SUCCESS});
  step();
  EXPECT_EQ(m_mgr->actionCount(), 2u);
  EXPECT_EQ(b.updates, 0);  // the next action waits for the next tick
  step();
  EXPECT_EQ(m_mgr->actionCount(), 1u);
  step();
  EXPECT_EQ(m_mgr->actionCount(), 0u);
  for (const auto* log : {&a, &b, &c}) {
    EXPECT_EQ(log->updates, 1);
    EXPECT_EQ(log->starts, 0);  // the driver never starts or ends an action
    EXPECT_EQ(log->ends, 0);
  }
}

TEST_F(ActionQueue, ARunningHeadStaysUntilItSucceeds) {
  ScriptedAction::Log a, b;
  add(a, {State::RUNING, State::RUNING, State::SUCCESS});
  add(b, {State::SUCCESS});
  step(2);
  EXPECT_EQ(m_mgr->actionCount(), 2u);
  EXPECT_EQ(b.updates, 0);
  step();
  EXPECT_EQ(m_mgr->actionCount(), 1u);
  EXPECT_EQ(a.updates, 3);
}

TEST_F(ActionQueue, AFailureDropsEveryActionBehindIt) {
  ScriptedAction::Log a, b, c;
  add(a, {State::SUCCESS});
  add(b, {State::FAIL});
  add(c, {State::SUCCESS});
  step(2);
  EXPECT_EQ(m_mgr->actionCount(), 0u);
  step(2);
  EXPECT_EQ(c.updates, 0);
}

TEST_F(ActionQueue, WaitCreatePlayerActionBlocksTheQueue) {
  ScriptedAction::Log behind;
  m_mgr->addAction(std::make_unique<WaitCreatePlayerAction>());
  add(behind, {State::SUCCESS});
  step(200);
  EXPECT_EQ(m_mgr->actionCount(), 2u);
  EXPECT_EQ(behind.updates, 0);
}

/// Replaces the whole queue from inside its own update.
struct RestartingAction : Action {
  ActionState update() override {
    GameMgr::Instance()->doStartPlayAction();
    return ActionState::SUCCESS;
  }
};

TEST_F(ActionQueue, AnActionMayReplaceTheQueueWhileItRuns) {
  m_mgr->addAction(std::make_unique<RestartingAction>());
  step();
  // The new queue is whole: the finished head does not remove the first new action.
  EXPECT_EQ(m_mgr->actionCount(), 3u);
  // Without a UI or handlers the three start-play actions simply succeed.
  step(3);
  EXPECT_EQ(m_mgr->actionCount(), 0u);
}

}  // namespace
}  // namespace cg::test
