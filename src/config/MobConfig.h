#pragma once
// Mob kinds: attributes, looks, skills and drops, linked at load.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct MobAttrType;
struct MobResourcesType;
class MobAttrConfig;
class MobResourcesConfig;

struct MobType {
  int m_id = 0;
  const MobAttrType* m_mobAttrType = nullptr;            ///< absent when the id has no record
  const MobResourcesType* m_mobResourcesType = nullptr;  ///< absent when the id has no record
  std::vector<int> m_selfSkills;                         ///< SkillConfig ids; empty when the mob has none
  std::vector<int> m_dropItems;                          ///< ItemConfig ids; empty when the mob drops nothing
};

class MobConfig : public ConfigBase, public ConfigInstance<MobConfig> {
 public:
  /// Builds the records and links them to records of the two tables, which must outlive
  /// this object.
  void initConfig(const ConfigPB::Table& table, const MobAttrConfig& attrs, const MobResourcesConfig& resources);
  const MobType* findMobType(int id) const { return m_dicMobType.find(id); }
  /// Every mob kind, in file order.
  std::vector<const MobType*> getAllMobType() const { return m_dicMobType.all(); }

 private:
  RecordTable<MobType> m_dicMobType;
};

}  // namespace cg
