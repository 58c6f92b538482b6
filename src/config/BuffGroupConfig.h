#pragma once
// Blessing lines: each group lists the buff ids of its levels; the level-up offer draws
// up to three groups by weight.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"

#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct BuffType;
class BuffConfig;

struct BuffGroupType {
  int m_id = 0;
  std::vector<int> m_buffs;  ///< element k is the buff of level k + 1
  int m_probability = 0;     ///< weight of the group in the offer
};

class BuffGroupConfig : public ConfigBase, public ConfigInstance<BuffGroupConfig> {
 public:
  static constexpr int c_offerSize = 3;

  /// Builds the groups in file order; offers are resolved through `buffConfig`, which
  /// must outlive this object.
  void initConfig(const ConfigPB::Table& table, const BuffConfig& buffConfig);

  /// Up to three distinct buffs to offer to a player holding `listHasBuffs`: per group
  /// the next level of the buff the player has (or its first level), groups at the top
  /// level left out, drawn without replacement by group weight. Groups whose next level
  /// does not exist (short lists, missing buff records) are left out too.
  std::vector<const BuffType*> randomBuff(const std::vector<const BuffType*>& listHasBuffs) const;

  const std::vector<BuffGroupType>& groups() const { return m_listBuffGroupType; }

 private:
  std::vector<BuffGroupType> m_listBuffGroupType;
  const BuffConfig* m_buffConfig = nullptr;
};

}  // namespace cg
