#pragma once
// Buffs: lasting attribute changes of an actor. The levels of one blessing line are
// separate records with consecutive ids.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"
#include "config/ValueContainer.h"
#include "table.pb.h"

#include <string>
#include <vector>

namespace cg {

/// When a buff ends: never by itself (NONE, ONHIT) or after its hold time (TIME).
using BuffClearType = ConfigPB::BuffClearType;
/// What a buff does, and so which effect class carries it.
using BuffEffectType = ConfigPB::BuffEffectType;

struct BuffType {
  static constexpr int maxLevel = 5;

  int m_id = 0;
  int m_level = 0;  ///< 1-based level of this buff within its group
  std::string m_name;
  std::string m_des;
  std::string m_icon;
  BuffClearType m_clearType = ConfigPB::BUFF_CLEAR_NONE;
  ValueContainer m_clearValueContainer;
  BuffEffectType m_effectType = ConfigPB::BUFF_EFFECT_NONE;
  ValueContainer m_effectValueContainer;
};

class BuffConfig : public ConfigBase, public ConfigInstance<BuffConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  /// The buff of `id` (the key is the id alone), or nullptr.
  const BuffType* findBuffType(int id) const { return m_dicBuffType.find(id); }
  /// Every buff, in file order.
  std::vector<const BuffType*> allBuffTypes() const { return m_dicBuffType.all(); }

 private:
  RecordTable<BuffType> m_dicBuffType;
};

}  // namespace cg
