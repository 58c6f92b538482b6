/*
 * Builds bullet records from the table, converting its integers to game units, and picks explosion
 * effects at random from a record.
 */
#include "config/BulletConfig.h"

#include "platform/random/Random.h"
#include "table.pb.h"

namespace cg {

const std::string& BulletType::getRandomBoomEffect() const {
  // A static string is needed because the method returns a reference, which must outlive the call.
  static const std::string s_none;
  if (m_boomEffectRes.empty()) return s_none;
  const int index = platform::Random::engine().range(0, static_cast<int>(m_boomEffectRes.size()));
  return m_boomEffectRes[static_cast<std::size_t>(index)];
}

void BulletConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.bulletconfig()) {
    auto bullet = std::make_unique<BulletType>();
    bullet->m_id = row.id();
    bullet->m_name = row.name();
    bullet->m_des = row.des();
    bullet->m_bulletRes = row.bulletres();
    bullet->m_layer = row.layer();
    // Speed and offset are stored in hundredths and flight time in thousandths: 250 becomes 2.5
    // and 3000 becomes 3. Rotation speed and hit radius are taken unscaled.
    bullet->m_speed = static_cast<float>(row.speed()) * 0.01f;
    bullet->m_startOffset = static_cast<float>(row.startoffset()) * 0.01f;
    bullet->m_maxFlyTime = static_cast<float>(row.maxflytime()) * 0.001f;
    bullet->m_reboundNum = row.reboundnum();
    bullet->m_rotationSpeed = row.rotationspeed();
    bullet->m_rangeHitRadius = row.rangehitradius();
    bullet->m_boomEffectRes.assign(row.boomeffectres().begin(), row.boomeffectres().end());
    for (const auto& value : row.valuecontainer()) bullet->pushValue(value);
    m_dicBulletType.add(row.id(), std::move(bullet));
  }
}

}  // namespace cg
