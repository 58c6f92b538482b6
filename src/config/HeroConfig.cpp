/*
 * Copies each hero row into a record keyed by hero ID, which serves both single lookups and the
 * full list in file order.
 */
#include "config/HeroConfig.h"

#include "table.pb.h"

namespace cg {

void HeroConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.heroconfig()) {
    auto hero = std::make_unique<HeroType>();
    hero->m_id = row.id();
    hero->m_bFree = row.isfree();
    hero->m_name = row.name();
    hero->m_resources = row.resources();
    hero->m_des = row.des();
    hero->m_icon = row.icon();
    m_dicHeroType.add(row.id(), std::move(hero));
  }
}

}  // namespace cg
