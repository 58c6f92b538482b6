// The level-up offer: next levels of held lines, first levels of new ones, weighted draws
// without replacement.

#include "ConfigTestSupport.h"
#include "config/BuffConfig.h"
#include "config/BuffGroupConfig.h"
#include "config/ConfigMgr.h"
#include "platform/random/Random.h"

#include <map>
#include <set>
#include <string>

namespace cg::test {
namespace {

// Four lines of five levels (ids g*10+1 .. g*10+5), with the given weights, plus a short
// line 5 (three levels) and a line 6 whose second level has no record.
std::string groupsText(int w1, int w2, int w3, int w4) {
  std::string text;
  for (int g = 1; g <= 6; ++g) {
    const int levels = g == 5 ? 3 : 5;
    for (int level = 1; level <= levels; ++level) {
      if (g == 6 && level == 2) continue;
      text += "BuffConfig { ID: " + std::to_string(g * 10 + level) + " Level: " + std::to_string(level) +
              " EffectType: BUFF_EFFECT_FIXED_ATTR_VALUE }\n";
    }
  }
  const int weights[] = {w1, w2, w3, w4};
  for (int g = 1; g <= 4; ++g) {
    text += "BuffGroupConfig { ID: " + std::to_string(g) + " Buffs: [" + std::to_string(g * 10 + 1);
    for (int level = 2; level <= 5; ++level) text += ", " + std::to_string(g * 10 + level);
    text += "] Probability: " + std::to_string(weights[g - 1]) + " }\n";
  }
  return text;
}

class BuffGroupConfigTest : public ConfigTest {
 protected:
  // ASSERT_TRUE leaves this helper, not the calling test, and needs a void return type. A second
  // load replaces the tables of the first.
  void load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(m_mgr.loadFromTable(tableFromText(text), error)) << error;
  }
  static const BuffType* buff(int id) { return BuffConfig::Instance().findBuffType(id); }
  // A set drops duplicates, so comparing its size with the offer's shows whether a buff was
  // offered twice.
  static std::set<int> ids(const std::vector<const BuffType*>& buffs) {
    std::set<int> result;
    for (const BuffType* b : buffs) result.insert(b->m_id);
    return result;
  }
  ConfigMgr m_mgr;
};

TEST_F(BuffGroupConfigTest, OffersThreeDistinctLinesAtTheirNextLevel) {
  load(groupsText(10, 10, 10, 10));
  // Holding level 2 of line 2 offers its level 3; other lines start at level 1.
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    platform::Random::engine().seed(seed);
    const auto offer = BuffGroupConfig::Instance().randomBuff({buff(22)});
    ASSERT_EQ(offer.size(), 3u);
    const auto got = ids(offer);
    EXPECT_EQ(got.size(), 3u) << "the three buffs are distinct";
    for (int id : got) EXPECT_TRUE(id == 11 || id == 23 || id == 31 || id == 41) << id;
  }
}

TEST_F(BuffGroupConfigTest, LinesAtTheTopLevelAreNeverOffered) {
  // Line 8 lists a sixth buff: level 5 is still the top, whatever the list holds.
  std::string text = groupsText(10, 10, 10, 0);
  for (int level = 1; level <= 6; ++level) {
    text += "BuffConfig { ID: " + std::to_string(80 + level) + " Level: " + std::to_string(level) + " }\n";
  }
  text += "BuffGroupConfig { ID: 8 Buffs: [81, 82, 83, 84, 85, 86] Probability: 1000 }\n";
  load(text);
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    platform::Random::engine().seed(seed);
    const auto offer = ids(BuffGroupConfig::Instance().randomBuff({buff(15), buff(33), buff(85)}));
    EXPECT_EQ(offer, (std::set<int>{21, 34})) << "lines 1 and 8 are at their top level";
  }
}

TEST_F(BuffGroupConfigTest, FewerCandidatesThanThreeGiveAShorterOffer) {
  load(groupsText(10, 10, 10, 10));
  EXPECT_EQ(ids(BuffGroupConfig::Instance().randomBuff({buff(15), buff(25), buff(44)})), (std::set<int>{31, 45}));
  EXPECT_TRUE(BuffGroupConfig::Instance().randomBuff({buff(15), buff(25), buff(35), buff(45)}).empty());
}

TEST_F(BuffGroupConfigTest, ZeroWeightsAreNeverDrawn) {
  load(groupsText(0, 5, 0, 5));
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    platform::Random::engine().seed(seed);
    EXPECT_EQ(ids(BuffGroupConfig::Instance().randomBuff({})), (std::set<int>{21, 41}));
  }
  // With a weight sum of 0 the offer is empty; no line is picked as a default.
  load(groupsText(0, 0, 0, 0));
  EXPECT_TRUE(BuffGroupConfig::Instance().randomBuff({}).empty());
}

TEST_F(BuffGroupConfigTest, FirstPickFollowsTheWeights) {
  load(groupsText(3, 1, 0, 0));
  std::map<int, int> first;
  platform::Random::engine().seed(11);
  constexpr int c_draws = 4000;
  // Both weighted lines end up in the offer, so the weights show in its first entry, which is the
  // first one drawn.
  for (int i = 0; i < c_draws; ++i) ++first[BuffGroupConfig::Instance().randomBuff({}).front()->m_id];
  // 3 / (3 + 1) = 0.75. Over 4000 draws the standard deviation is about 0.007, so the tolerance is
  // more than four of them, and the fixed seed makes the result repeatable.
  EXPECT_NEAR(first[11] / static_cast<double>(c_draws), 0.75, 0.03);
  EXPECT_NEAR(first[21] / static_cast<double>(c_draws), 0.25, 0.03);
}

TEST_F(BuffGroupConfigTest, LinesWithoutANextLevelAreLeftOut) {
  // Line 5 has three levels; line 6 lacks the record of its second level.
  std::string text = groupsText(0, 0, 0, 0);
  text += "BuffGroupConfig { ID: 5 Buffs: [51, 52, 53] Probability: 5 }\n";
  text += "BuffGroupConfig { ID: 6 Buffs: [61, 62, 63, 64, 65] Probability: 5 }\n";
  text += "BuffGroupConfig { ID: 7 Buffs: [] Probability: 5 }\n";
  load(text);
  EXPECT_TRUE(BuffGroupConfig::Instance().randomBuff({buff(53), buff(61)}).empty());
  EXPECT_EQ(ids(BuffGroupConfig::Instance().randomBuff({buff(52)})), (std::set<int>{53, 61}));
}

}  // namespace
}  // namespace cg::test
