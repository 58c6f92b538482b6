#pragma once
// Combat attributes of mobs.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <string>

namespace ConfigPB {
class Table;
}

namespace cg {

struct MobAttrType {
  int m_id = 0;
  std::string m_name;
  std::string m_des;
  int m_ad = 0;
  int m_hp = 0;
  int m_dangerAngle = 0;      ///< degrees of the cone a strolling mob avoids near the crystal
  int m_moveSpeed = 0;        ///< hundredths of a world unit per second
  int m_randomMoveSpeed = 0;  ///< spread of the move speed, same unit
  bool m_bImmunityControl = false;
  bool m_bIsDirectAtkCrystal = false;
};

class MobAttrConfig : public ConfigBase, public ConfigInstance<MobAttrConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  const MobAttrType* findMobAttrType(int id) const { return dicMobAttrType.find(id); }

 private:
  RecordTable<MobAttrType> dicMobAttrType;
};

}  // namespace cg
