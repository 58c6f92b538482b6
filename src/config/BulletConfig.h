#pragma once
// Bullets: template, flight values (converted to world units and seconds at load) and
// explosion visuals.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"
#include "config/ValueContainer.h"

#include <string>
#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct BulletType : public ValueContainer {
  int m_id = 0;
  std::string m_name;
  std::string m_des;
  std::string m_bulletRes;     ///< resource path of the bullet template
  int m_layer = 0;             ///< physics layer of the bullet
  float m_speed = 0.0f;        ///< world units per second
  float m_startOffset = 0.0f;  ///< world units
  float m_maxFlyTime = 0.0f;   ///< seconds
  int m_reboundNum = 0;
  int m_rotationSpeed = 0;   ///< degrees per second (homing bullets)
  int m_rangeHitRadius = 0;  ///< blast radius in hundredths of a unit; 0 = no blast
  std::vector<std::string> m_boomEffectRes;

  /// One explosion visual chosen uniformly at random, or "" when there is none.
  const std::string& getRandomBoomEffect() const;
};

class BulletConfig : public ConfigBase, public ConfigInstance<BulletConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  const BulletType* findBulletType(int id) const { return m_dicBulletType.find(id); }

 private:
  RecordTable<BulletType> m_dicBulletType;
};

}  // namespace cg
