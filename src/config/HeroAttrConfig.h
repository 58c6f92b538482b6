#pragma once
// Per-level stats of the heroes (guns). Several rows per hero, in level order.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct HeroAttrType {
  int m_heroID = 0;
  int m_heroLevel = 0;
  int m_hp = 0;
  int m_mp = 0;
  int m_ad = 0;
  int m_crit = 0;
  int m_speed = 0;  ///< MOVE_SPEED, hundredths of a world unit per second
  int m_mainSkillId = 0;
  int m_noMpSkillId = 0;
  int m_upNeedGold = 0;  ///< crystal price of reaching this level (unlock price for the first)
};

class HeroAttrConfig : public ConfigBase, public ConfigInstance<HeroAttrConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  /// A new list of the hero's level records in file order (element level − 1 describes
  /// that level); empty when the hero has none.
  std::vector<const HeroAttrType*> findHeroAttr(int heroId) const;

 private:
  std::unordered_map<int, std::vector<std::unique_ptr<HeroAttrType>>> m_dicHeroAttrType;
};

}  // namespace cg
