#pragma once
// Heroes: the guns the player can choose.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <string>
#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct HeroType {
  int m_id = 0;
  bool m_bFree = false;
  std::string m_name;
  std::string m_resources;  ///< resource path of the hero's template
  std::string m_des;
  std::string m_icon;
};

class HeroConfig : public ConfigBase, public ConfigInstance<HeroConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  const HeroType* findHeroType(int id) const { return m_dicHeroType.find(id); }
  /// Every hero, in file order.
  std::vector<const HeroType*> getAllHeroType() const { return m_dicHeroType.all(); }

 private:
  RecordTable<HeroType> m_dicHeroType;
};

}  // namespace cg
