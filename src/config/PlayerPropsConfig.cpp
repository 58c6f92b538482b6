/*
 * Copies the prop rows into owned records, found by id or listed in file order, and works out the
 * squared range once at load.
 */
#include "config/PlayerPropsConfig.h"

#include "table.pb.h"

#include <cstdint>

namespace cg {

void PlayerPropsConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.playerpropsconfig()) {
    auto props = std::make_unique<PlayerPropsType>();
    props->m_id = row.id();
    props->m_icon = row.icon();
    props->m_des = row.des();
    props->m_res = row.res();
    props->m_hp = row.hp();
    // The square below is exact up to a range of 46340: 12 gives 144, but 50000 wraps to
    // -1794967296.
    props->m_aiRange = row.airange();
    // 32-bit product; computed wide and wrapped so a huge range cannot overflow (UB).
    props->m_aiRangeSqr =
        static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(row.airange()) * row.airange()));
    props->m_skillID = row.skillid();
    props->m_canBorken = row.canborken();
    props->m_cost = row.cost();
    m_dicPlayerPropsType.add(row.id(), std::move(props));
  }
}

}  // namespace cg
