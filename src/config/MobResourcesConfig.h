#pragma once
// Looks of mobs: template, tint and whether the body breaks apart.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct MobResourcesType {
  int m_id = 0;
  std::string m_thumbnail;
  std::string m_prefabABKey;                       ///< resource path of the mob's template
  glm::vec4 m_colorScale{1.0f, 1.0f, 1.0f, 1.0f};  ///< RGBA tint
  bool m_bCanFlashWhite = false;
  bool m_bCanSplit = false;

  /// Tint from the channel list (256ths): with three or more entries (r, g, b, 1) with
  /// each channel / 256; otherwise opaque white. Entries after the third are ignored.
  static glm::vec4 colorFromChannels(const std::vector<int>& channels);
};

class MobResourcesConfig : public ConfigBase, public ConfigInstance<MobResourcesConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  const MobResourcesType* findMobResourcesType(int id) const { return m_dicMobResourcesType.find(id); }

 private:
  RecordTable<MobResourcesType> m_dicMobResourcesType;
};

}  // namespace cg
