/*
 * Groups hero stat rows by hero ID, keeping file order within each group. Nothing sorts by level,
 * so the rows must already be in level order for position lookups to work.
 */
#include "config/HeroAttrConfig.h"

#include "table.pb.h"

namespace cg {

void HeroAttrConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.heroattrconfig()) {
    auto attr = std::make_unique<HeroAttrType>();
    attr->m_heroID = row.heroid();
    attr->m_heroLevel = row.herolevel();
    attr->m_hp = row.hp();
    attr->m_mp = row.mp();
    attr->m_ad = row.ad();
    attr->m_crit = row.crit();
    attr->m_speed = row.speed();
    attr->m_mainSkillId = row.mainskillid();
    attr->m_noMpSkillId = row.nompskillid();
    attr->m_upNeedGold = row.upneedgold();
    m_dicHeroAttrType[row.heroid()].push_back(std::move(attr));
  }
}

// The returned pointers are borrowed from this object and must not outlive it; the vector itself
// belongs to the caller.
std::vector<const HeroAttrType*> HeroAttrConfig::findHeroAttr(int heroId) const {
  std::vector<const HeroAttrType*> result;
  const auto it = m_dicHeroAttrType.find(heroId);
  if (it == m_dicHeroAttrType.end()) return result;
  result.reserve(it->second.size());
  for (const auto& attr : it->second) result.push_back(attr.get());
  return result;
}

}  // namespace cg
