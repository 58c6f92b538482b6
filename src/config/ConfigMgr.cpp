/*
 * Turns one serialized configuration into a full set of config objects and swaps it in as a unit.
 * Control runs from onCreate through load and loadFromBytes to loadFromTable, each step refusing
 * bad input before the next one starts. The new set is built off to the side, so an early return
 * leaves the previous set and its published pointers untouched. The published `Instance` pointers
 * refer into the set owned by m_objects, so they last only as long as the manager keeps that set.
 */
#include "config/ConfigMgr.h"

#include "config/AttachSkillConfig.h"
#include "config/BuffConfig.h"
#include "config/BuffGroupConfig.h"
#include "config/BulletConfig.h"
#include "config/ConfigCheck.h"
#include "config/CryStalLevelConfig.h"
#include "config/GlobalConfig.h"
#include "config/HeroAttrConfig.h"
#include "config/HeroConfig.h"
#include "config/ItemConfig.h"
#include "config/MobAttrConfig.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "config/PortalSpawnMobConfig.h"
#include "config/SkillConfig.h"
#include "config/SkillEffectConfig.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "table.pb.h"

#include <google/protobuf/stubs/logging.h>

#include <limits>

namespace cg {

// One complete configuration. Members are built in declaration order, which is the
// order in which the tables depend on each other.
struct ConfigMgr::Objects {
  GlobalConfig global;
  MultiLanguage language;
  ItemConfig item;
  BuffConfig buff;
  BuffGroupConfig buffGroup;
  MobAttrConfig mobAttr;
  MobResourcesConfig mobResources;
  MobConfig mob;
  PortalSpawnMobConfig portalSpawnMob;
  BulletConfig bullet;
  SkillConfig skill;
  SkillEffectConfig skillEffect;
  HeroAttrConfig heroAttr;
  HeroConfig hero;
  AttachSkillConfig attachSkill;
  CryStalLevelConfig cryStalLevel;
  PlayerPropsConfig playerProps;

  // Order matters where a table takes another as an argument: buffGroup needs a filled buff, mob
  // needs mobAttr and mobResources, and attachSkill needs skill. Moving one of these ahead of its
  // source would hand it an empty table.
  void build(const ConfigPB::Table& table) {
    global.initConfig(table);
    language.initConfig(table);
    item.initConfig(table);
    buff.initConfig(table);
    buffGroup.initConfig(table, buff);
    mobAttr.initConfig(table);
    mobResources.initConfig(table);
    mob.initConfig(table, mobAttr, mobResources);
    portalSpawnMob.initConfig(table);
    bullet.initConfig(table);
    skill.initConfig(table);
    skillEffect.initConfig(table);
    heroAttr.initConfig(table);
    hero.initConfig(table);
    attachSkill.initConfig(table, skill);
    cryStalLevel.initConfig(table);
    playerProps.initConfig(table);
  }

  // Stores the addresses of this object's members, so the Objects must stay where it is on the
  // heap; moving the unique_ptr that owns it is fine.
  void publish() const {
    ConfigInstance<GlobalConfig>::publish(&global);
    ConfigInstance<MultiLanguage>::publish(&language);
    ConfigInstance<ItemConfig>::publish(&item);
    ConfigInstance<BuffConfig>::publish(&buff);
    ConfigInstance<BuffGroupConfig>::publish(&buffGroup);
    ConfigInstance<MobAttrConfig>::publish(&mobAttr);
    ConfigInstance<MobResourcesConfig>::publish(&mobResources);
    ConfigInstance<MobConfig>::publish(&mob);
    ConfigInstance<PortalSpawnMobConfig>::publish(&portalSpawnMob);
    ConfigInstance<BulletConfig>::publish(&bullet);
    ConfigInstance<SkillConfig>::publish(&skill);
    ConfigInstance<SkillEffectConfig>::publish(&skillEffect);
    ConfigInstance<HeroAttrConfig>::publish(&heroAttr);
    ConfigInstance<HeroConfig>::publish(&hero);
    ConfigInstance<AttachSkillConfig>::publish(&attachSkill);
    ConfigInstance<CryStalLevelConfig>::publish(&cryStalLevel);
    ConfigInstance<PlayerPropsConfig>::publish(&playerProps);
  }
};

namespace {

// The message is passed as an argument, not as the format string, so braces in a file name or key
// are printed as they are. Returning false lets callers log, fill `error` and leave in one
// statement.
bool fail(std::string& error, std::string message) {
  platform::log::error("{0}", message);
  error = std::move(message);
  return false;
}

}  // namespace

ConfigMgr::ConfigMgr() { s_instance = this; }

// A newer manager may have taken over s_instance, so only the current one clears it.
ConfigMgr::~ConfigMgr() {
  if (s_instance == this) s_instance = nullptr;
}

void ConfigMgr::onCreate() { load(); }

bool ConfigMgr::load() {
  auto& resources = platform::Resources::shared();
  std::string error;
  // Resources would log its own "not found" line; one message that names the
  // configuration is clearer, so look first.
  if (!resources.locate(strPbDataPath, ".bytes") && !resources.locate(strPbDataPath)) {
    return fail(error, fmt::format("configuration \"{0}\" not found (the game cannot run without it)", strPbDataPath));
  }
  const auto bytes = resources.loadBytes(strPbDataPath);
  // `error` stays empty on this path, which is harmless because it is local to load().
  if (!bytes) return false;  // a read error, already logged by Resources
  return loadFromBytes(*bytes, error, strPbDataPath);
}

bool ConfigMgr::loadFromBytes(const platform::Bytes& bytes, std::string& error, std::string_view source) {
  if (bytes.empty()) return fail(error, fmt::format("configuration \"{0}\" is empty", source));
  // ParseFromArray takes an int length, so a size above 2147483647 would not survive the cast
  // below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return fail(error, fmt::format("configuration \"{0}\" is too large ({1} bytes)", source, bytes.size()));
  }
  ConfigPB::Table table;
  bool parsed = false;
  {
    // protobuf prints its own complaints (invalid UTF-8, ...) to stderr; the one error
    // below says what matters.
    google::protobuf::LogSilencer silencer;
    parsed = table.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
  }
  if (!parsed) {
    return fail(error,
                fmt::format("configuration \"{0}\" is not a ConfigPB.Table message ({1} bytes)", source, bytes.size()));
  }
  // Protobuf keeps fields it does not know instead of failing, so foreign bytes can parse into a
  // Table with no rows.
  if (!hasAnyRow(table)) {
    return fail(error,
                fmt::format("configuration \"{0}\" holds no table rows: it is not a ConfigPB.Table file", source));
  }
  return loadFromTable(table, error, source);
}

bool ConfigMgr::loadFromTable(const ConfigPB::Table& table, std::string& error, std::string_view source) {
  // Keys are checked before anything is built, so a refused file logs nothing else.
  const auto repeated = findRepeatedKeys(table);
  if (!repeated.empty()) {
    std::string message = fmt::format("configuration \"{0}\": {1}", source, describeProblem(repeated.front()));
    // Only the first repeat is described; with three found, the message ends in "(and 2 more
    // repeated keys)".
    if (repeated.size() > 1) message += fmt::format(" (and {0} more repeated keys)", repeated.size() - 1);
    return fail(error, std::move(message));
  }
  auto objects = std::make_unique<Objects>();
  objects->build(table);
  // Each old object's destructor resets `Instance` only if it still points to that object.
  // Publishing first therefore keeps the new pointers intact when the old set is destroyed.
  objects->publish();
  // The old objects die after the new ones are published, so nothing reads a dead one.
  m_objects = std::move(objects);
  // Never reset, so it stays true when a later reload fails and the earlier configuration remains
  // in use.
  m_bLoaded = true;
  error.clear();
  return true;
}

void registerConfigComponents(platform::ComponentRegistry& registry) {
  registry.add<ConfigMgr>("ConfigMgr").field("strPbDataPath", &ConfigMgr::strPbDataPath);
}

}  // namespace cg
