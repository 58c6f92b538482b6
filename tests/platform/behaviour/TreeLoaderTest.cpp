/*
 * Feeds the tree loader broken XML texts and checks that each one is refused with a null asset and
 * an error that tells the writer of the tree what is wrong and where. The cases are rows of a
 * table, built with two small helpers that wrap a body in a tree element, and one parameterized
 * test runs once per row. A separate test covers the accepting side: the deepest nesting allowed,
 * and text around the nodes that must be ignored. All of them need the test tasks in the shared
 * registry before loading, as the trees name those tasks.
 */
#include "TestTasks.h"
#include "platform/behaviour/TreeLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace cg::test {
namespace {

using platform::TreeLibrary;

// One row of the table: a text the loader must refuse and a part of the message it must give.
struct BadTree {
  // Becomes the last part of the gtest name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::string xml;
  const char* fragment;  // expected in the error
};

std::string tree(const std::string& body, const std::string& variables = "") {
  return "<BehaviorTree>\n" + (variables.empty() ? "" : "<Variables>" + variables + "</Variables>\n") + body +
         "\n</BehaviorTree>";
}

// Puts one TestAction inside the given number of Inverters, so the nodes are depth + 1 levels
// deep. nested(63) reaches exactly the limit of 64 levels, nested(70) has 71 and goes over it.
std::string nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<Inverter>";
  xml += "<TestAction/>";
  for (int i = 0; i < depth; ++i) xml += "</Inverter>";
  return tree(xml);
}

// A fragment is matched anywhere in the error, so a row spells out only what it is about: some pin
// file, line and element, others just the reason. Rows that start with bad.xml: and a number
// depend on the line breaks in their text and in tree(). List entries are counted from 1 in
// messages, so the x in '1, x' is entry 2.
const BadTree kBadTrees[] = {
    {"EmptyText", "", "bad.xml:0: malformed XML (XML_ERROR_EMPTY_DOCUMENT)"},
    {"UnclosedElement", "<BehaviorTree>\n<Sequence>\n</BehaviorTree>",
     "bad.xml:2: malformed XML (XML_ERROR_MISMATCHED_ELEMENT): XMLElement name=Sequence"},
    {"WrongTopElement", "<Tree><TestAction/></Tree>", "bad.xml:1: <Tree>: the top element must be <BehaviorTree>"},
    {"TwoTopElements", "<BehaviorTree><TestAction/></BehaviorTree>\n<BehaviorTree/>",
     "bad.xml:2: <BehaviorTree>: a tree file holds one <BehaviorTree> element"},
    {"NoRootNode", "<BehaviorTree/>", "<BehaviorTree>: the tree has no root node"},
    {"TwoRootNodes", tree("<TestAction/>\n<TestAction/>"), "bad.xml:3: <TestAction>: a tree has exactly one root node"},
    {"UnknownNode", tree("<Sequence>\n<Sequense><TestAction/></Sequense></Sequence>"),
     "bad.xml:3: <Sequense>: unknown node or task \"Sequense\""},
    {"UnknownTaskAttribute", tree("<TestAction speed='1'/>"),
     "bad.xml:2: <TestAction>: attribute \"speed\"=\"1\": unknown attribute (fields: id, results)"},
    {"UnknownNodeAttribute", tree("<Sequence speed='1'><TestAction/></Sequence>"),
     "<Sequence>: attribute \"speed\"=\"1\": unknown attribute (known: abort)"},
    {"AttributeTwice", tree("<Wait seconds='1' seconds='2'/>"),
     "bad.xml:2: malformed XML (XML_ERROR_PARSING_ATTRIBUTE)"},
    {"WholeNumberExpected", tree("<FieldProbe count='many'/>"),
     "attribute \"count\"=\"many\": expected a whole number"},
    {"FractionForWholeNumber", tree("<FieldProbe count='1.5'/>"), "expected a whole number"},
    {"NumberOutOfRange", tree("<FieldProbe small='256'/>"), "attribute \"small\"=\"256\": number out of range"},
    {"BoolExpected", tree("<FieldProbe flag='yes'/>"), "attribute \"flag\"=\"yes\": expected true or false"},
    {"NumberExpected", tree("<FieldProbe speed='fast'/>"), "expected a number"},
    {"InfiniteNumber", tree("<FieldProbe speed='inf'/>"), "expected a finite number"},
    {"VectorSize", tree("<FieldProbe offset='1'/>"), "attribute \"offset\"=\"1\": expected 2 or 3 numbers"},
    {"ListEntry", tree("<FieldProbe list='1, x'/>"), "entry 2: expected a whole number"},
    {"EnumCodecOfTheGame", tree("<TestAction results='R,Q'/>"), "entry 2: expected S, F, R or I"},
    {"VariableForPlainField", tree("<FieldProbe count='$Count'/>", "<Variable name='Count' type='Int'/>"),
     "(this field takes a value, not a variable)"},
    {"UndeclaredVariable", tree("<HasTarget target='$MobGameObj'/>"),
     "bad.xml:2: <HasTarget>: attribute \"target\"=\"$MobGameObj\": variable \"MobGameObj\" is not declared"},
    {"VariableOfOtherType", tree("<HasTarget target='$MobGameObj'/>", "<Variable name='MobGameObj' type='Float'/>"),
     "variable \"MobGameObj\" is Float, the field needs Object"},
    {"ObjectLiteral", tree("<HasTarget target='Mob'/>"), "an object field takes a variable (\"$Name\")"},
    {"SharedLiteralOfWrongType", tree("<FieldProbe range='far'/>"), "attribute \"range\"=\"far\": expected a number"},
    {"VariableTwice", tree("<TestAction/>", "<Variable name='A' type='Int'/><Variable name='A' type='Int'/>"),
     "attribute \"name\"=\"A\": variable declared twice"},
    {"VariableType", tree("<TestAction/>", "<Variable name='A' type='Number'/>"), "unknown variable type"},
    {"VariableName", tree("<TestAction/>", "<Variable name='my var' type='Int'/>"), "a variable name is letters"},
    {"VariableWithoutName", tree("<TestAction/>", "<Variable type='Int'/>"), "missing attribute \"name\""},
    {"VariableWithoutType", tree("<TestAction/>", "<Variable name='A'/>"), "missing attribute \"type\""},
    {"ObjectVariableValue", tree("<TestAction/>", "<Variable name='A' type='Object' value='Mob'/>"),
     "an Object variable starts as none"},
    {"VariableValue", tree("<TestAction/>", "<Variable name='A' type='Int' value='x'/>"),
     "attribute \"value\"=\"x\": expected a whole number"},
    {"VariablesTwice", "<BehaviorTree><Variables/><Variables/><TestAction/></BehaviorTree>",
     "a tree has one <Variables> element"},
    {"NotAVariable", tree("<TestAction/>", "<Var name='A' type='Int'/>"), "<Var>: expected <Variable"},
    {"DecoratorWithTwoChildren", tree("<Inverter><TestAction/><TestAction/></Inverter>"),
     "<Inverter>: needs exactly one child node"},
    {"DecoratorWithoutChild", tree("<Repeat count='2'/>"), "<Repeat>: needs exactly one child node"},
    {"CompositeWithoutChildren", tree("<Selector/>"), "<Selector>: needs at least one child node"},
    {"TaskWithChildren", tree("<TestAction><TestAction/></TestAction>"), "<TestAction>: this node has no children"},
    {"WaitWithChildren", tree("<Wait seconds='1'><TestAction/></Wait>"), "<Wait>: this node has no children"},
    {"WaitWithoutSeconds", tree("<Wait/>"), "<Wait>: missing attribute \"seconds\""},
    {"NegativeWait", tree("<Wait seconds='-1'/>"), "the wait cannot be negative"},
    {"RepeatCountZero", tree("<Repeat count='0'><TestAction/></Repeat>"), "the count is at least 1"},
    {"RepeatCountAndUntilFailure", tree("<Repeat count='2' untilFailure='true'><TestAction/></Repeat>"),
     "count and untilFailure cannot be combined"},
    {"TextInANode", tree("<Sequence>hello<TestAction/></Sequence>"), "<Sequence>: unexpected text"},
    {"RestartFlag", "<BehaviorTree restartWhenComplete='maybe'><TestAction/></BehaviorTree>",
     "attribute \"restartWhenComplete\"=\"maybe\": expected true or false"},
    {"AbortValue", tree("<Sequence abort='always'><TestCondition/></Sequence>"),
     "expected none, self, lowerPriority or both"},
    {"AbortWithoutCondition", tree("<Sequence abort='self'><TestAction/></Sequence>"),
     "abort needs a condition among the children"},
    {"LowerPriorityAtTheRoot", tree("<Sequence abort='lowerPriority'><TestCondition/></Sequence>"),
     "lowerPriority needs a parent Sequence or Selector"},
    {"NestedTooDeep", nested(70), "nodes nested deeper than 64 levels"},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BadTree.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadTree& c, std::ostream* os) { *os << c.name; }

class TreeLoader : public ::testing::TestWithParam<BadTree> {
 protected:
  // Runs before each case, so the shared registry is given the same task names again and again
  // within one process.
  void SetUp() override { registerTestTasks(); }
};

// Both halves matter: a null asset alone would not show that the tree was refused for the expected
// reason.
TEST_P(TreeLoader, RejectsTheTreeWithAnErrorNamingFileLineAndNode) {
  const BadTree& c = GetParam();
  std::string error;
  EXPECT_EQ(TreeLibrary::shared().loadFromText(c.xml, "bad.xml", &error), nullptr);
  // The whole error is printed on a mismatch, since find() only tells that the fragment is absent.
  EXPECT_NE(error.find(c.fragment), std::string::npos) << "error was: " << error;
}

// The first argument is only a prefix for the test names, not the class. A case can be run alone
// by its row name, as in
// TreeLibrary/TreeLoader.RejectsTheTreeWithAnErrorNamingFileLineAndNode/EmptyText.
INSTANTIATE_TEST_SUITE_P(TreeLibrary, TreeLoader, ::testing::ValuesIn(kBadTrees),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against a loader that is too strict, which the table of refused trees cannot notice.
TEST(TreeLoaderLimits, AcceptsTheDeepestAllowedNestingAndCommentsAndBlankText) {
  registerTestTasks();
  std::string error;
  // 63 Inverters and the TestAction make 64 levels, the last depth that loads.
  EXPECT_NE(TreeLibrary::shared().loadFromText(nested(63), "deep.xml", &error), nullptr) << error;
  // The XML declaration, comments and the blank text between elements must pass, while real text
  // in a node is an error in the table. The Sequence has no condition among its children, which
  // abort='self' would not allow but abort='none' does.
  EXPECT_NE(TreeLibrary::shared().loadFromText("<?xml version='1.0'?>\n<!-- a -->\n<BehaviorTree>\n  <!-- b -->\n"
                                               "  <Sequence abort='none'>\n    <TestAction/>\n  </Sequence>\n"
                                               "</BehaviorTree>\n",
                                               "commented.xml", &error),
            nullptr)
      << error;
}

}  // namespace
}  // namespace cg::test
