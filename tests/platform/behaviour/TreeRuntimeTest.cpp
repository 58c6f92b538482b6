/*
 * Runs small trees tick by tick and checks two things: the status each tick returns and the exact
 * order of task hooks. Trees are built from XML text through the loader, and their scripted tasks
 * write each hook into one shared journal, which a test reads and empties as a single line.
 * Because that journal outlives a test, the fixtures clear it before each one. Node behaviour is
 * covered by a table of cases; separate tests cover restart, destruction, variables, attribute
 * decoding and which hooks of a task type get called.
 */
#include "TestTasks.h"
#include "platform/behaviour/TreeInstance.h"
#include "platform/behaviour/TreeLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cg::test {
namespace {

using platform::TreeInstance;
using platform::TreeLibrary;

// Loads the body as a tree and makes an instance of it. rootAttributes is pasted straight after
// the element name, so it must begin with a space. A load error is recorded as a test failure and
// gives null; EXPECT is used because ASSERT cannot return from a function with a result.
std::unique_ptr<TreeInstance> makeTree(const std::string& body, const std::string& rootAttributes = "") {
  const std::string xml = "<BehaviorTree" + rootAttributes + ">" + body + "</BehaviorTree>";
  std::string error;
  auto asset = TreeLibrary::shared().loadFromText(xml, "test.xml", &error);
  EXPECT_TRUE(asset) << error;
  return asset ? std::make_unique<TreeInstance>(asset) : nullptr;
}

// Turns statuses into one line of names, so a failed comparison shows readable words instead of
// enum values.
std::string statusLine(const std::vector<TaskStatus>& statuses) {
  std::string line;
  for (TaskStatus s : statuses) line += std::string(line.empty() ? "" : " ") + platform::taskStatusName(s);
  return line;
}

// One row of the node table: a tree, and what it must return and call when ticked once per
// expected status.
struct NodeCase {
  const char* name;
  const char* body;
  // The same step is used for every tick of the case. The Wait cases use 0.25, which a float holds
  // exactly, so two steps add up to exactly 0.5.
  float dt;
  std::vector<TaskStatus> statuses;  // after each tick
  const char* journal;               // every hook of every tick, in order
};

// The same letters stand for these statuses in the results attribute, so the trees and the
// expected lists can be compared directly.
constexpr auto R = TaskStatus::Running;
constexpr auto S = TaskStatus::Success;
constexpr auto F = TaskStatus::Failure;

// A task's script position is not reset when the task starts again: results='S,F,S' under a Repeat
// spreads over three runs. When a Parallel fails, its running children are aborted last first, so
// c goes before a. In the lowerPriority case the third tick asks the condition twice: the re-check
// succeeds and aborts b, then the Sequence starts from its first child and asks again. That fourth
// update is past the end of 'F,F,S' and repeats the last S.
const NodeCase kNodeCases[] = {
    {"SequenceFailsAtFirstFailure",
     "<Sequence><TestAction id='a'/><TestAction id='b' results='R,S'/><TestAction id='c' results='F'/>"
     "<TestAction id='d'/></Sequence>",
     0.1f,
     {R, F},
     "a.start a.update a.end b.start b.update b.update b.end c.start c.update c.end"},
    {"SequenceSucceedsWhenAllSucceed",
     "<Sequence><TestAction id='a'/><TestAction id='b'/></Sequence>",
     0.1f,
     {S},
     "a.start a.update a.end b.start b.update b.end"},
    {"SelectorSucceedsAtFirstSuccess",
     "<Selector><TestAction id='a' results='F'/><TestAction id='b' results='R,S'/><TestAction id='c'/></Selector>",
     0.1f,
     {R, S},
     "a.start a.update a.end b.start b.update b.update b.end"},
    {"SelectorFailsWhenAllFail",
     "<Selector><TestAction id='a' results='F'/><TestCondition id='b' results='F'/></Selector>",
     0.1f,
     {F},
     "a.start a.update a.end b.start b.update b.end"},
    {"ParallelSucceedsWhenAllSucceedAndSkipsFinishedChildren",
     "<Parallel><TestAction id='a' results='R,R,S'/><TestAction id='b' results='R,S'/></Parallel>",
     0.1f,
     {R, R, S},
     "a.start a.update b.start b.update a.update b.update b.end a.update a.end"},
    {"ParallelFailsAtOnceAndAbortsTheOthers",
     "<Parallel><TestAction id='a' results='R'/><TestAction id='b' results='R,F'/><TestAction id='c' results='R'/>"
     "</Parallel>",
     0.1f,
     {R, F},
     "a.start a.update b.start b.update c.start c.update a.update b.update b.end c.abort c.end a.abort a.end"},
    {"InverterSwapsSuccessAndFailure",
     "<Inverter><TestAction id='a'/></Inverter>",
     0.1f,
     {F},
     "a.start a.update a.end"},
    {"InverterPassesRunning",
     "<Inverter><TestAction id='a' results='R,F'/></Inverter>",
     0.1f,
     {R, S},
     "a.start a.update a.update a.end"},
    {"SucceederTurnsFailureIntoSuccess",
     "<Succeeder><TestAction id='a' results='R,F'/></Succeeder>",
     0.1f,
     {R, S},
     "a.start a.update a.update a.end"},
    {"RepeatForeverRestartsItsChildOncePerTick",
     "<Repeat><TestAction id='a'/></Repeat>",
     0.1f,
     {R, R, R},
     "a.start a.update a.end a.start a.update a.end a.start a.update a.end"},
    {"RepeatCountIgnoresFailuresAndSucceedsAfterNRuns",
     "<Repeat count='3'><TestAction id='a' results='S,F,S'/></Repeat>",
     0.1f,
     {R, R, S},
     "a.start a.update a.end a.start a.update a.end a.start a.update a.end"},
    {"RepeatCountWaitsForARunningChild",
     "<Repeat count='2'><TestAction id='a' results='R,S,R,S'/></Repeat>",
     0.1f,
     {R, R, R, S},
     "a.start a.update a.update a.end a.start a.update a.update a.end"},
    {"RepeatUntilFailureSucceedsWhenTheChildFails",
     "<Repeat untilFailure='true'><TestAction id='a' results='S,S,F'/></Repeat>",
     0.1f,
     {R, R, S},
     "a.start a.update a.end a.start a.update a.end a.start a.update a.end"},
    {"WaitCountsGameTimeFromTheTickAfterItStarted", "<Wait seconds='0.5'/>", 0.25f, {R, R, S}, ""},
    {"WaitOfZeroSucceedsAtOnce",
     "<Sequence><Wait seconds='0'/><TestAction id='a'/></Sequence>",
     0.25f,
     {S},
     "a.start a.update a.end"},
    {"ConditionalRunningCountsAsFailure",
     "<Selector><TestCondition id='c' results='R'/><TestAction id='a'/></Selector>",
     0.1f,
     {S},
     "c.start c.update c.end a.start a.update a.end"},
    {"AnEndedTreeStaysEnded", "<TestAction id='a' results='F'/>", 0.1f, {F, F, F}, "a.start a.update a.end"},
    // Reactive conditions.
    {"WithoutAbortAPassedConditionIsNotCheckedAgain",
     "<Sequence><TestCondition id='c' results='S,F'/><TestAction id='a' results='R'/></Sequence>",
     0.1f,
     {R, R, R},
     "c.start c.update c.end a.start a.update a.update a.update"},
    {"AbortSelfEndsTheSequenceWhenAConditionFails",
     "<Sequence abort='self'><TestCondition id='c' results='S,S,F'/><TestAction id='a' results='R'/></Sequence>",
     0.1f,
     {R, R, F},
     "c.start c.update c.end a.start a.update c.start c.update c.end a.update c.start c.update c.end a.abort a.end"},
    {"AbortSelfSeesConditionsThroughAnInverter",
     "<Selector abort='self'><Inverter><TestCondition id='c' results='S,F'/></Inverter>"
     "<TestAction id='a' results='R'/></Selector>",
     0.1f,
     {R, S},
     "c.start c.update c.end a.start a.update c.start c.update c.end a.abort a.end"},
    {"AbortLowerPriorityTakesOverFromARunningSibling",
     "<Selector><Sequence abort='lowerPriority'><TestCondition id='c' results='F,F,S'/><TestAction id='a'/>"
     "</Sequence><TestAction id='b' results='R'/></Selector>",
     0.1f,
     {R, R, S},
     "c.start c.update c.end b.start b.update c.start c.update c.end b.update "
     "c.start c.update c.end b.abort b.end c.start c.update c.end a.start a.update a.end"},
};

// Names the case in gtest output; it must stay in the namespace of NodeCase to be found.
void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.name; }

// Gives each row registered tasks and an empty journal.
class TreeNodes : public ::testing::TestWithParam<NodeCase> {
 protected:
  void SetUp() override {
    registerTestTasks();
    // Needed even though each case empties the journal: a tree still running at the end of a test
    // is destroyed after that, and its abort and end hooks are written then.
    journal().clear();
  }
};

// The journal is compared once for all ticks, so it proves the order of hooks but not in which
// tick a hook ran; the list of statuses gives the tick boundaries.
TEST_P(TreeNodes, ReportStatusesAndRunHooksTickByTick) {
  const NodeCase& c = GetParam();
  auto tree = makeTree(c.body);
  ASSERT_TRUE(tree);
  std::vector<TaskStatus> seen;
  // The length of the expected list sets the number of ticks. Rows with extra ticks after the end,
  // such as {F, F, F}, check that an ended tree runs nothing more.
  for (std::size_t i = 0; i < c.statuses.size(); ++i) seen.push_back(tree->tick(c.dt));
  EXPECT_EQ(statusLine(seen), statusLine(c.statuses));
  EXPECT_EQ(takeJournal(), c.journal);
}

// Row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(TreeInstance, TreeNodes, ::testing::ValuesIn(kNodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same preparation for tests that need more than a tree and a list of ticks.
class TreeInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestTasks();
    journal().clear();
  }
};

// Four ticks give four updates between a single start and a single end. The condition appears
// once, because a Sequence without abort does not ask a passed condition again.
TEST_F(TreeInstanceTest, RunningActionIsStartedOnceAndResumedEachTick) {
  auto tree = makeTree("<Sequence><TestCondition id='c'/><TestAction id='a' results='R,R,R,S'/></Sequence>");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tree->tick(0.1f), TaskStatus::Running);
  EXPECT_EQ(tree->tick(0.1f), TaskStatus::Success);
  EXPECT_EQ(takeJournal(), "c.start c.update c.end a.start a.update a.update a.update a.update a.end");
}

// Two ticks leave b running and a finished. Restart must therefore abort and end b only, and run
// nothing new until the next tick.
TEST_F(TreeInstanceTest, RestartAbortsTheRunningActionAndStartsAgainAtTheRoot) {
  auto tree = makeTree("<Sequence><TestAction id='a'/><TestAction id='b' results='R'/></Sequence>");
  tree->tick(0.1f);
  tree->tick(0.1f);
  EXPECT_EQ(takeJournal(), "a.start a.update a.end b.start b.update b.update");

  tree->restart();
  EXPECT_EQ(takeJournal(), "b.abort b.end");
  // Inactive lasts until the next tick; restart itself does not start the root.
  EXPECT_EQ(tree->status(), TaskStatus::Inactive);

  EXPECT_EQ(tree->tick(0.1f), TaskStatus::Running);
  EXPECT_EQ(takeJournal(), "a.start a.update a.end b.start b.update");
}

// Covers both ways back from an ended tree: an explicit restart, and the restartWhenComplete
// attribute.
TEST_F(TreeInstanceTest, AnEndedTreeRunsAgainAfterRestartOrWhenItRestartsByItself) {
  auto once = makeTree("<TestAction id='a'/>");
  once->tick(0.1f);
  // The second tick must leave no trace, so the journal below shows one run and not two.
  once->tick(0.1f);
  EXPECT_EQ(takeJournal(), "a.start a.update a.end");
  once->restart();
  EXPECT_EQ(once->tick(0.1f), TaskStatus::Success);
  EXPECT_EQ(takeJournal(), "a.start a.update a.end");

  // Each tick makes one full run and returns its result. The restart does not loop within a tick,
  // and the caller still sees Failure and not Inactive.
  auto looping = makeTree("<Sequence><TestAction id='a'/><TestAction id='b' results='F'/></Sequence>",
                          " restartWhenComplete='true'");
  EXPECT_EQ(looping->tick(0.1f), TaskStatus::Failure);
  EXPECT_EQ(looping->tick(0.1f), TaskStatus::Failure);
  EXPECT_EQ(takeJournal(),
            "a.start a.update a.end b.start b.update b.end a.start a.update a.end b.start b.update b.end");
}

// Tasks can rely on their abort and end hooks even when the instance goes away in the middle of a
// run. They are called in reverse order, b before a.
TEST_F(TreeInstanceTest, DestroyingAnInstanceAbortsWhatRuns) {
  auto tree = makeTree("<Parallel><TestAction id='a' results='R'/><TestAction id='b' results='R'/></Parallel>");
  tree->tick(0.1f);
  journal().clear();
  // The journal was cleared just before, so what it holds now comes from the destructor alone.
  tree.reset();
  EXPECT_EQ(takeJournal(), "b.abort b.end a.abort a.end");
}

// Two instances share one asset but not their state. Count starts at 10 in both: the first runs
// CountUp twice and reaches 12, the second runs it once and reaches 11.
TEST_F(TreeInstanceTest, EachInstanceHasItsOwnNodeStateAndVariables) {
  std::string error;
  auto asset = TreeLibrary::shared().loadFromText(
      "<BehaviorTree><Variables><Variable name='Count' type='Int' value='10'/></Variables>"
      "<Sequence><CountUp counter='$Count'/><TestAction results='R'/></Sequence></BehaviorTree>",
      "test.xml", &error);
  ASSERT_TRUE(asset) << error;
  TreeInstance first(asset);
  TreeInstance second(asset);
  first.tick(0.1f);
  // Without the restart the second tick would only resume the running action and Count would stay
  // at 11. It also shows that a restart keeps variable values and does not go back to 10.
  first.restart();
  first.tick(0.1f);
  second.tick(0.1f);
  ASSERT_TRUE(first.variableAs<int>("Count"));
  EXPECT_EQ(*first.variableAs<int>("Count"), 12);
  EXPECT_EQ(*second.variableAs<int>("Count"), 11);
  EXPECT_EQ(first.nodeStatus(2), TaskStatus::Running);
}

// One task type is used with a bound variable, a literal and no attribute at all, so the three
// sources of a shared value can be told apart in the journal.
TEST_F(TreeInstanceTest, SharedVariablesAreReadAndWrittenThroughTheirBinding) {
  auto tree = makeTree(
      "<Variables><Variable name='Range' type='Float' value='2.5'/><Variable name='Label' type='String' value='x'/>"
      "<Variable name='Ready' type='Bool'/></Variables>"
      "<Sequence><TargetProbe range='$Range' label='$Label'/><TargetProbe range='4'/>"
      "<FlagCondition flag='$Ready'/><TargetProbe label='ready'/></Sequence>",
      " restartWhenComplete='true'");
  // Ready has no value in the tree and starts as false, so the Sequence stops at FlagCondition and
  // the third probe is not reached.
  EXPECT_EQ(tree->tick(0.1f), TaskStatus::Failure);
  EXPECT_EQ(takeJournal(), "probe none 2.5 x probe none 4");

  std::string error;
  EXPECT_TRUE(tree->setVariable("Range", 3.0f, error)) << error;
  EXPECT_TRUE(tree->setVariable("Ready", true, error)) << error;
  // The new values arrive without reloading: the bound range changes from 2.5 to 3, the literal
  // stays 4, and the third probe has the 1 its class sets. The tree can run again only because of
  // restartWhenComplete.
  EXPECT_EQ(tree->tick(0.1f), TaskStatus::Success);
  EXPECT_EQ(takeJournal(), "probe none 3 x probe none 4 probe none 1 ready");

  // Types must match exactly: the literal 3 is an int and is refused for a Float variable, not
  // converted.
  EXPECT_FALSE(tree->setVariable("Range", 3, error));
  EXPECT_NE(error.find("variable \"Range\" is Float, not Int"), std::string::npos) << error;
  EXPECT_FALSE(tree->setVariable("Speed", 3.0f, error));
  EXPECT_NE(error.find("no variable \"Speed\""), std::string::npos) << error;
  // Reading with the wrong type gives null, not a converted value.
  EXPECT_EQ(tree->variableAs<int>("Range"), nullptr);
}

// Whitespace is trimmed around numbers but kept in strings, so count=' -12 ' is -12 and ' a, b '
// stays as written. Two numbers for a vec3 leave z at 0, an enum is given by its number, and 255
// is the largest value the small field takes; 256 is an error in the loader tests.
TEST_F(TreeInstanceTest, AttributesDecodeIntoEveryFieldKind) {
  auto tree = makeTree(
      "<FieldProbe flag='true' count=' -12 ' speed='1.5e1' text=' a, b ' size='1,2' offset='3, 4'"
      " list='101, 102,103' mode='2' small='255' range='0.5'/>");
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->taskCount(), 1);
  const auto* probe = dynamic_cast<const FieldProbe*>(tree->task(0));
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->m_flag);
  EXPECT_EQ(probe->m_count, -12);
  EXPECT_FLOAT_EQ(probe->m_speed, 15.0f);
  EXPECT_EQ(probe->m_text, " a, b ");
  EXPECT_EQ(probe->m_size, glm::vec2(1.0f, 2.0f));
  EXPECT_EQ(probe->m_offset, glm::vec3(3.0f, 4.0f, 0.0f));
  EXPECT_EQ(probe->m_list, (std::vector<int>{101, 102, 103}));
  EXPECT_EQ(probe->m_mode, FieldProbe::Mode::B);
  EXPECT_EQ(probe->m_small, 255);
  EXPECT_FLOAT_EQ(probe->m_range.value(), 0.5f);
  // A literal in a shared field sets the value without tying it to a variable.
  EXPECT_FALSE(probe->m_range.isBound());

  // Fields left out keep the class's own values.
  auto defaults = makeTree("<FieldProbe/>");
  const auto* plain = dynamic_cast<const FieldProbe*>(defaults->task(0));
  EXPECT_FLOAT_EQ(plain->m_range.value(), 7.0f);
  EXPECT_TRUE(plain->m_list.empty());
}

// Tasks that override some hooks and inherit the rest: a tree calls what they override,
// however they override it, and leaves the base hooks (which do nothing) alone.
class AnswersOnly : public platform::Conditional {
 public:
  TaskStatus onUpdate() override {
    journal().push_back("q.update");
    return TaskStatus::Success;
  }
};
// Overrides abort and end but not start. It keeps running, so a restart has something to abort.
class EndsInPublic : public platform::Action {
 public:
  TaskStatus onUpdate() override {
    journal().push_back("w.update");
    return TaskStatus::Running;
  }
  void onAbort() override { journal().push_back("w.abort"); }
  void onEnd() override { journal().push_back("w.end"); }
};
// Adds nothing itself: its hooks come from a class between it and Action, and must still count as
// overridden.
class EndsThroughItsBase : public EndsInPublic {};
// Its overrides are protected, so code outside the class cannot name them.
class StartsInProtected : public platform::Conditional {
 protected:
  void onStart() override { journal().push_back("p.start"); }
  TaskStatus onUpdate() override {
    journal().push_back("p.update");
    return TaskStatus::Success;
  }
};

// Checks the hook flags first and then a real tree built from the same types. The journal has no
// start or end for the first task, no end for the second and no start for the third.
TEST_F(TreeInstanceTest, OnlyTheHooksATaskTypeOverridesAreCalled) {
  using platform::TaskHooks;
  // constexpr makes the compiler work out the flags, so they depend on the type alone and need no
  // task object.
  constexpr TaskHooks answers = TaskHooks::of<AnswersOnly>();
  EXPECT_FALSE(answers.start || answers.abort || answers.end);
  constexpr TaskHooks inherited = TaskHooks::of<EndsThroughItsBase>();
  EXPECT_FALSE(inherited.start);
  EXPECT_TRUE(inherited.abort && inherited.end);
  constexpr TaskHooks hidden = TaskHooks::of<StartsInProtected>();  // counted, though unseen
  EXPECT_TRUE(hidden.start);
  EXPECT_FALSE(hidden.abort || hidden.end);

  // The types must be registered before the tree is loaded, since the loader refuses element names
  // it does not know.
  auto& registry = platform::TaskRegistry::shared();
  registry.add<AnswersOnly>("AnswersOnly");
  registry.add<EndsThroughItsBase>("EndsThroughItsBase");
  registry.add<StartsInProtected>("StartsInProtected");
  auto tree = makeTree("<Sequence><AnswersOnly/><StartsInProtected/><EndsThroughItsBase/></Sequence>");
  ASSERT_TRUE(tree);
  tree->tick(0.1f);
  // Only the third task is still running, so the abort and end at the end of the journal are its
  // own; the first two had already finished.
  tree->restart();
  EXPECT_EQ(takeJournal(), "q.update p.start p.update w.update w.abort w.end");
}

// A conditional with no hooks of its own, answering a script: the tree asks it without
// starting or ending it, and still reads its answer as yes or no.
class BareAnswer : public platform::Conditional {
 public:
  // Needs at least one entry, because onUpdate repeats the last one when the script runs out.
  std::vector<TaskStatus> m_script;
  std::size_t m_next = 0;
  TaskStatus onUpdate() override {
    // The index is clamped: with 'S,S,R' the third and every later call answer Running.
    const TaskStatus s = m_script[std::min(m_next++, m_script.size() - 1)];
    // Notes the raw answer, so the journal shows what the task said and the tick statuses show how
    // the tree took it.
    journal().push_back(std::string("q.") + platform::taskStatusName(s));
    return s;
  }
};

TEST_F(TreeInstanceTest, AConditionalWithoutHooksAnswersYesOrNo) {
  platform::TaskRegistry::shared().add<BareAnswer>("BareAnswer").field("results", &BareAnswer::m_script);
  struct Case {
    const char* body;
    std::vector<TaskStatus> statuses;
    const char* journal;
  };
  // In the last case the tree asks again on the third tick after the re-check, so a script of
  // three entries gives four answers. The abort also has to reach b inside the nested Sequence,
  // not just a direct sibling.
  const Case cases[] = {
      // Running and Inactive from a conditional are failures, here and when re-checked.
      {"<Selector><BareAnswer results='I'/><TestAction id='a'/></Selector>", {S}, "q.Inactive a.start a.update a.end"},
      {"<Sequence abort='self'><BareAnswer results='S,S,R'/><TestAction id='a' results='R'/></Sequence>",
       {R, R, F},
       "q.Success a.start a.update q.Success a.update q.Running a.abort a.end"},
      {"<Selector><Sequence abort='lowerPriority'><BareAnswer results='F,F,S'/><TestAction id='a'/></Sequence>"
       "<Sequence><TestAction id='b' results='R'/></Sequence></Selector>",
       {R, R, S},
       "q.Failure b.start b.update q.Failure b.update q.Success b.abort b.end q.Success a.start a.update a.end"},
  };
  // One test runs all cases, so the fixture does not clear the journal between them. Each case
  // ends with its tree finished; one left running would write its abort hooks on destruction, into
  // the journal of the next case.
  for (const Case& c : cases) {
    // Adds the XML of the case to failure messages, which would otherwise not tell which case
    // failed.
    SCOPED_TRACE(c.body);
    auto tree = makeTree(c.body);
    ASSERT_TRUE(tree);
    std::vector<TaskStatus> seen;
    for (std::size_t i = 0; i < c.statuses.size(); ++i) seen.push_back(tree->tick(0.1f));
    EXPECT_EQ(statusLine(seen), statusLine(c.statuses));
    EXPECT_EQ(takeJournal(), c.journal);
  }
}

}  // namespace
}  // namespace cg::test
