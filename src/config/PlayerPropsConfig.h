#pragma once
// Props the player buys and places between levels.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <string>
#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct PlayerPropsType {
  int m_id = 0;
  std::string m_icon;
  std::string m_des;
  std::string m_res;  ///< resource path of the prop's template
  int m_hp = 0;
  int m_aiRange = 0;     ///< attack range in world units
  int m_aiRangeSqr = 0;  ///< m_aiRange squared
  int m_skillID = 0;     ///< 0 = no skill
  bool m_canBorken = false;
  int m_cost = 0;  ///< gold price
};

class PlayerPropsConfig : public ConfigBase, public ConfigInstance<PlayerPropsConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  const PlayerPropsType* findPlayerPropsType(int id) const { return m_dicPlayerPropsType.find(id); }
  /// Every prop, in file order.
  std::vector<const PlayerPropsType*> getAllPlayerPropsType() const { return m_dicPlayerPropsType.all(); }

 private:
  RecordTable<PlayerPropsType> m_dicPlayerPropsType;
};

}  // namespace cg
