/*
 * Checks the plain table behind a role: a current and a maximum row of 23 attributes, one normal
 * state, and a counter for each special state. The special state reported is worked out from the
 * counters on request, by rank. No scene is needed, so each test simply makes its own RoleData.
 * The last test feeds in numbers outside the table and expects an error in the log and no changed
 * cell.
 */
#include "actors/RoleData.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace cg::test {
namespace {

using Level = RoleData::AttrLevelType;
using Attr = RoleData::AttrType;
using Special = RoleData::SpecialStateType;

TEST(RoleData, StartsIdleWithAnEmptyTableAndInitWritesBothRows) {
  RoleData data;
  EXPECT_EQ(data.getStateValue(), RoleData::NormalStateType::IDLE);
  EXPECT_EQ(data.getSpecialStateType(), Special::NONE);
  // The columns are 0 to 22. They are visited by number because not all of them have a name in the
  // enum.
  for (int column = 0; column < 23; ++column) {
    EXPECT_EQ(data.getAttrValue(Level::CURR, static_cast<Attr>(column)), 0);
    EXPECT_EQ(data.getAttrValue(Level::MAX, static_cast<Attr>(column)), 0);
  }
  data.initAttrValue(Attr::AD, 12);
  EXPECT_EQ(data.getAttrValue(Level::CURR, Attr::AD), 12);
  EXPECT_EQ(data.getAttrValue(Level::MAX, Attr::AD), 12);
  // The columns nothing names still hold values: buffs address them by number.
  data.setAttrValue(Level::MAX, static_cast<Attr>(8), 5);
  EXPECT_EQ(data.getAttrValue(Level::MAX, static_cast<Attr>(8)), 5);
}

// Rank decides, not size: one CORROSION beats one LEVEL_UP, and a single REPEL beats a FROZEN
// whose counter is 0. Only a counter above zero takes part.
TEST(RoleData, SpecialStateIsTheHighestRankedPositiveCounter) {
  struct Case {
    std::initializer_list<std::pair<Special, int>> counts;  // net raises per state
    Special expected;
  };
  const Case cases[] = {
      {{}, Special::NONE},
      {{{Special::REPEL, 1}, {Special::FROZEN, 2}}, Special::FROZEN},
      {{{Special::REPEL, 1}, {Special::FROZEN, 0}}, Special::REPEL},
      {{{Special::LEVEL_UP, 1}, {Special::CORROSION, 1}}, Special::CORROSION},
      {{{Special::LEVEL_UP, 3}}, Special::LEVEL_UP},
      {{{Special::Dormant, 1}, {Special::FROZEN, 1}}, Special::Dormant},
      // An unmatched remove drives a counter negative, which counts as inactive.
      {{{Special::FROZEN, -1}, {Special::CORROSION, 1}}, Special::CORROSION},
      {{{Special::REPEL, -2}}, Special::NONE},
  };
  for (const Case& c : cases) {
    RoleData data;
    for (const auto& [state, n] : c.counts) {
      // A positive count runs the first loop only, a negative one the second only, and zero runs
      // neither. So -2 means two removals with no matching add.
      for (int i = 0; i < n; ++i) data.addSpecialStateValue(state);
      for (int i = 0; i > n; --i) data.delSpecialStateValue(state);
      EXPECT_EQ(data.getSpecialStateValue(state), n);
    }
    EXPECT_EQ(data.getSpecialStateType(), c.expected) << "expected state " << static_cast<int>(c.expected);
  }
}

TEST(RoleData, FrozenOutranksRepelUntilItsLastCountIsGone) {
  RoleData data;
  data.addSpecialStateValue(Special::REPEL);
  data.addSpecialStateValue(Special::FROZEN);
  data.addSpecialStateValue(Special::FROZEN);
  EXPECT_EQ(data.getSpecialStateType(), Special::FROZEN);
  // Two overlapping freezes need two removals: the counter goes 2, 1, 0, and REPEL, active
  // underneath all along, shows only at 0.
  data.delSpecialStateValue(Special::FROZEN);
  EXPECT_EQ(data.getSpecialStateType(), Special::FROZEN);
  data.delSpecialStateValue(Special::FROZEN);
  EXPECT_EQ(data.getSpecialStateType(), Special::REPEL);
}

TEST(RoleData, ClearResetsCellsCountersAndState) {
  RoleData data;
  data.initAttrValue(Attr::HP, 40);
  data.addSpecialStateValue(Special::FROZEN);
  // The state is set to DEAD so that the check for IDLE after clear() shows a real change.
  // Clearing leaves DEAD without needing a force flag.
  data.setStateValue(RoleData::NormalStateType::DEAD);
  data.clear();
  EXPECT_EQ(data.getAttrValue(Level::CURR, Attr::HP), 0);
  EXPECT_EQ(data.getAttrValue(Level::MAX, Attr::HP), 0);
  EXPECT_EQ(data.getSpecialStateValue(Special::FROZEN), 0);
  EXPECT_EQ(data.getStateValue(), RoleData::NormalStateType::IDLE);
}

TEST(RoleData, NumbersOutsideTheTableAreLoggedAndTouchNothing) {
  // The errors are expected, so they are kept off the console. The captured log is emptied first,
  // so the count below belongs to this test.
  platform::log::setConsoleEnabled(false);
  platform::log::clearCaptured();
  RoleData data;
  // Column 23 of CURR would be column 0 of MAX in memory; -1 of MAX would be 22 of CURR.
  data.setAttrValue(Level::CURR, static_cast<Attr>(23), 7);
  data.setAttrValue(Level::MAX, static_cast<Attr>(-1), 7);
  data.setAttrValue(static_cast<Level>(2), Attr::HP, 7);
  data.addSpecialStateValue(static_cast<Special>(6));
  // These are the two neighbouring cells the first two writes would have reached without a check
  // of row and column.
  EXPECT_EQ(data.getAttrValue(Level::MAX, Attr::NONE), 0);
  EXPECT_EQ(data.getAttrValue(Level::CURR, Attr::SETTLEMENT_CRYSTAL_ADDITION), 0);
  EXPECT_EQ(data.getAttrValue(Level::CURR, static_cast<Attr>(23)), 0);
  EXPECT_EQ(data.getSpecialStateValue(static_cast<Special>(6)), 0);
  EXPECT_EQ(data.getSpecialStateType(), Special::NONE);
  // Four invalid writes make at least four errors. The bound is open upwards because reading with
  // invalid numbers may log as well.
  EXPECT_GE(platform::log::errorCount(), 4u);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "attribute 23 of level 0"));
}

}  // namespace
}  // namespace cg::test
