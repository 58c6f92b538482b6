/*
 * Turns the mob appearance rows into owned records found by id, converting the channel list of the
 * tint to a float colour on the way.
 */
#include "config/MobResourcesConfig.h"

#include "table.pb.h"

namespace cg {

glm::vec4 MobResourcesType::colorFromChannels(const std::vector<int>& channels) {
  // An empty or short list means no tint, as multiplying by white changes nothing.
  if (channels.size() <= 2) return {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr float c_channelScale = 0.00390625f;  // 1/256: the file counts channels in 256ths
  // Channels are not clamped: 128 gives 0.5, 255 gives 0.99609375, and 256 is needed for exactly
  // 1.
  return {static_cast<float>(channels[0]) * c_channelScale, static_cast<float>(channels[1]) * c_channelScale,
          static_cast<float>(channels[2]) * c_channelScale, 1.0f};
}

void MobResourcesConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.mobresourcesconfig()) {
    auto res = std::make_unique<MobResourcesType>();
    res->m_id = row.id();
    res->m_thumbnail = row.thumbnail();
    res->m_prefabABKey = row.prefababkey();
    res->m_colorScale = MobResourcesType::colorFromChannels({row.colorscale().begin(), row.colorscale().end()});
    res->m_bCanFlashWhite = row.canflashwhite();
    res->m_bCanSplit = row.cansplit();
    m_dicMobResourcesType.add(row.id(), std::move(res));
  }
}

}  // namespace cg
