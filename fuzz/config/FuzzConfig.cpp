// Fuzzes the configuration loader with arbitrary bytes: parsing, the repeated-key test,
// building every record (parameter bags, links, colours, spawn columns), the lookups and
// random pickers the game calls on loaded records, and the checker.

#include "config/AttachSkillConfig.h"
#include "config/BuffConfig.h"
#include "config/BuffGroupConfig.h"
#include "config/BulletConfig.h"
#include "config/ConfigCheck.h"
#include "config/ConfigMgr.h"
#include "config/HeroAttrConfig.h"
#include "config/ItemConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MobConfig.h"
#include "config/MultiLanguage.h"
#include "config/PortalSpawnMobConfig.h"
#include "config/SkillConfig.h"
#include "platform/log/Log.h"
#include "table.pb.h"

#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>

namespace {

void useRecords(const ConfigPB::Table& table) {
  std::vector<const cg::BuffType*> held;
  for (const auto& row : table.buffconfig()) held.push_back(cg::BuffConfig::Instance().findBuffType(row.id()));
  (void)cg::BuffGroupConfig::Instance().randomBuff(held);
  (void)cg::BuffGroupConfig::Instance().randomBuff({});
  for (const auto& row : table.portalspawnmobconfig()) {
    if (const auto* portal = cg::PortalSpawnMobConfig::Instance().findPortalSpawnMobType(row.id())) {
      for (int mob : portal->getMobSapwnQueue()) (void)cg::MobConfig::Instance().findMobType(mob);
    }
  }
  for (const auto& row : table.bulletconfig()) {
    if (const auto* bullet = cg::BulletConfig::Instance().findBulletType(row.id())) (void)bullet->getRandomBoomEffect();
  }
  for (const auto& row : table.skillconfig()) {
    if (const auto* skill = cg::SkillConfig::Instance().findSkillType(row.id())) {
      (void)skill->getInt(cg::ValueContainer::SkillKey_BulletID, true);
      (void)skill->getFloatByPercent(cg::ValueContainer::SkillKey_CollideRange, false);
    }
  }
  for (const auto& row : table.attachskillconfig()) {
    if (const auto* attach = cg::AttachSkillConfig::Instance().findAttachSkillType(row.id())) {
      for (const auto& info : attach->m_listSkillInfo) (void)(info.m_skillType != nullptr);
    }
  }
  for (const auto& row : table.heroattrconfig()) (void)cg::HeroAttrConfig::Instance().findHeroAttr(row.heroid());
  for (const auto& row : table.itemconfig()) (void)cg::ItemConfig::Instance().findItemType(row.id());
  for (const auto& entry : cg::LocalisedKey::c_codeKeys) {
    (void)cg::platform::log::formatRuntime(cg::MultiLanguage::LC(entry.key), 1, 2, 3, 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cg::platform::log::setConsoleEnabled(false);
  // Arbitrary bytes make protobuf warn (invalid UTF-8 in strings) on nearly every input;
  // a failed parse is what the target looks at, not the warning.
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cg::platform::Bytes bytes(data, data + size);
  cg::ConfigMgr mgr;
  std::string error;
  ConfigPB::Table table;
  if (table.ParseFromArray(data, static_cast<int>(size))) {
    if (mgr.loadFromBytes(bytes, error, "fuzz")) useRecords(table);
    (void)cg::checkConfig(table, {});
  } else {
    (void)mgr.loadFromBytes(bytes, error, "fuzz");
  }
  cg::platform::log::clearCaptured();
  return 0;
}
