/*
 * Checks a parsed configuration table for what the game could not use as written: links to absent
 * rows, values out of range, malformed parameter lists, absent texts and, on request, absent
 * resources. runConfigCheck reads the file, turns away what does not parse into at least one
 * filled field, and hands the table to checkConfig, which makes a Checker for a single pass. The
 * Checker indexes ids first, then runs one check after another over the table. A finding is
 * appended to a shared list and the pass goes on, so one run can report many problems. Resources
 * are looked up through a callback in the options, which resourcesLookup can build.
 */
#include "config/ConfigCheck.h"

#include "config/BuffConfig.h"
#include "config/GlobalConfig.h"
#include "config/ItemConfig.h"
#include "config/LocalisedKeys.h"
#include "config/PortalSpawnMobConfig.h"
#include "config/ValueContainer.h"
#include "platform/resources/Resources.h"
#include "table.pb.h"

#include <fmt/args.h>
#include <fmt/format.h>
#include <google/protobuf/stubs/logging.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace cg {
namespace {

using Params = std::map<std::string, std::string, std::less<>>;
using Strings = google::protobuf::RepeatedPtrField<std::string>;

// How the game reads each parameter key: integers must parse, strings are free text,
// keys the game does not read may hold anything.
enum class ParamType { INT, STR, ANY };

// One known parameter key and how its value is checked. The key is a view, so it must refer to
// text that outlives the rule, as the ValueContainer constants do.
struct ParamRule {
  std::string_view key;
  ParamType type;
};

// Keys accepted in the parameter lists of buffs, bullets, skills and skill effects alike. A key
// that has no entry here is reported as unknown wherever it appears, so a new ValueContainer key
// needs an entry too. The table does not say which rows may use a key: a buff key in a skill row
// passes.
constexpr ParamRule c_paramRules[] = {
    {ValueContainer::SkillKey_SprintDistance, ParamType::INT},
    {ValueContainer::SkillKey_SprintSpeed, ParamType::INT},
    {ValueContainer::SkillKey_AngleRange, ParamType::INT},
    {ValueContainer::SkillKey_Length, ParamType::INT},
    {ValueContainer::SkillKey_Audio, ParamType::STR},
    {ValueContainer::SkillKey_HitSpecialEffect, ParamType::ANY},
    {ValueContainer::SkillKey_BulletID, ParamType::INT},
    {ValueContainer::SkillKey_BulletNum, ParamType::INT},
    {ValueContainer::SkillKey_BulletSpeed, ParamType::ANY},
    {ValueContainer::SkillKey_BulletMaxFlyTime, ParamType::ANY},
    {ValueContainer::SkillKey_BulletIncludedAngle, ParamType::INT},
    {ValueContainer::SkillKey_BulletStartPosOffset, ParamType::ANY},
    {ValueContainer::SkillKey_BulletAngleDeviation, ParamType::INT},
    {ValueContainer::SkillKey_BulletLayer, ParamType::INT},
    {ValueContainer::SkillKey_BulletReboundNum, ParamType::ANY},
    {ValueContainer::SkillKey_BulletRes, ParamType::STR},
    {ValueContainer::SkillKey_BoomEffectRes, ParamType::STR},
    {ValueContainer::SkillKey_ShootAudio, ParamType::STR},
    {ValueContainer::SkillKey_AniName, ParamType::STR},
    {ValueContainer::SkillKey_KnifeLightGameObjQuote, ParamType::ANY},
    {ValueContainer::SkillKey_BoomDistance, ParamType::INT},
    {ValueContainer::SkillKey_CollideRange, ParamType::INT},
    {ValueContainer::SkillKey_CollideLayer, ParamType::INT},
    {ValueContainer::SkillKey_CollideInterval, ParamType::INT},
    {ValueContainer::SkillKey_BuffID, ParamType::INT},
    {ValueContainer::SkillKey_AtkValue, ParamType::INT},
    {ValueContainer::SkillKey_ControlEffectKey, ParamType::STR},
    {ValueContainer::SkillKey_ControlEffect_RepelStartSpeed, ParamType::INT},
    {ValueContainer::SkillKey_ControlEffect_RepelLowerSpeed, ParamType::ANY},
    {ValueContainer::SkillKey_FissionEffectRes, ParamType::STR},
    {ValueContainer::SkillKey_FissionMobAry, ParamType::STR},
    {ValueContainer::SkillKey_IntervalTime, ParamType::INT},
    {ValueContainer::SkillKey_RotationSpeed, ParamType::INT},
    {ValueContainer::SkillKey_MaxAngle, ParamType::INT},
    {ValueContainer::SkillKey_ShootCount, ParamType::INT},
    {ValueContainer::SkillKey_RecoilForce, ParamType::INT},
    {ValueContainer::BuffKey_BuffHoldTime, ParamType::INT},
    {ValueContainer::BuffKey_AttrLevelType, ParamType::INT},
    {ValueContainer::BuffKey_AttrType, ParamType::INT},
    {ValueContainer::BuffKey_EffectIntervalTime, ParamType::INT},
    {ValueContainer::BuffKey_EffectValue, ParamType::INT},
};

// Linear search over the constant table. The returned pointer refers to that table and stays valid
// for the whole program; null means the key is unknown.
const ParamRule* findParamRule(std::string_view key) {
  for (const auto& rule : c_paramRules) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

// The skill kinds by cast type, with the parameters each reads as required.
struct CastTypeRule {
  // Compared with SkillConfig's CastType; findCastType returns the first match, so a number should
  // appear once in the list.
  int castType;
  // Printed as the reader in "... needs parameter ..." messages, so it tells the user which skill
  // kind wants the key.
  std::string_view kind;
  // Keys that must be present. An empty list still makes the cast type a known one, as for 3001
  // and 4001.
  std::vector<std::string_view> required;
};

// The list is built on the first call and kept from then on, which lets findCastType hand out
// pointers into it. A new skill kind needs an entry here, or checkSkills reports its rows as
// having an unknown cast type.
const std::vector<CastTypeRule>& castTypeRules() {
  using V = ValueContainer;
  static const std::vector<CastTypeRule> s_rules = {
      {1001, "PlayerSkill_Sprint", {V::SkillKey_SprintDistance, V::SkillKey_SprintSpeed}},
      {1002, "PlayerSkill_Lightning", {V::SkillKey_CollideLayer, V::SkillKey_CollideRange, V::SkillKey_BulletRes}},
      {1003, "PlayerSkill_Ice", {V::SkillKey_BulletID}},
      {1102, "PlayerSkill_SwingSword", {V::SkillKey_AngleRange, V::SkillKey_Length, V::SkillKey_Audio}},
      {2001, "MobSkill_SelfBoom", {V::SkillKey_BoomDistance, V::SkillKey_IntervalTime}},
      {2002,
       "MobSkill_SelfRoundCollision",
       {V::SkillKey_CollideRange, V::SkillKey_CollideInterval, V::SkillKey_CollideLayer}},
      {2003, "MobSkill_SelfFission", {V::SkillKey_FissionMobAry, V::SkillKey_FissionEffectRes}},
      {2102, "MobSkill_SectorAtk", {V::SkillKey_AngleRange, V::SkillKey_Length, V::SkillKey_AniName}},
      {2103, "MobSkill_DaoPian", {V::SkillKey_CollideRange, V::SkillKey_BulletLayer, V::SkillKey_CollideInterval}},
      {2104, "MobSkill_Catapult", {V::SkillKey_CollideRange, V::SkillKey_BulletLayer, V::SkillKey_SprintSpeed}},
      {2105,
       "MobSkill_BossManyMuzzleRotationShoot",
       {V::SkillKey_BulletID, V::SkillKey_RotationSpeed, V::SkillKey_IntervalTime, V::SkillKey_ShootCount}},
      {2106, "MobSkill_ContinuousShoot", {V::SkillKey_BulletID, V::SkillKey_IntervalTime, V::SkillKey_ShootCount}},
      {2107,
       "MobSkill_BossManyMuzzleSwingShoot",
       {V::SkillKey_BulletID, V::SkillKey_RotationSpeed, V::SkillKey_MaxAngle, V::SkillKey_IntervalTime,
        V::SkillKey_ShootCount}},
      {2108,
       "MobSkill_Bugs",
       {V::SkillKey_CollideRange, V::SkillKey_BulletLayer, V::SkillKey_CollideInterval, V::SkillKey_BulletRes}},
      {3001, "CommonSkill_AddBuffToSelf", {}},
      {3101, "CommonSkill_GunShoot", {V::SkillKey_BulletID}},
      {3102, "CommonSkill_ManyMuzzleShoot", {V::SkillKey_BulletID}},
      {4001, "PlayerPropsSkill_BoomProps", {}},
      {4002, "PlayerPropsSkill_SpeedProps", {V::SkillKey_BuffID}},
      {4003,
       "PlayerPropsSkill_LightningProps",
       {V::SkillKey_CollideLayer, V::SkillKey_CollideRange, V::SkillKey_BulletRes}},
  };
  return s_rules;
}

// Null means that no skill kind is listed for the number; the caller has to test for it before
// reading the required keys.
const CastTypeRule* findCastType(int castType) {
  for (const auto& rule : castTypeRules()) {
    if (rule.castType == castType) return &rule;
  }
  return nullptr;
}

// Layers run from 0 to 15. The messages in checkLayerParam and checkBullets spell that range out,
// so change them together with this number.
constexpr int c_layerCount = 16;
constexpr int c_attrTypeCount = 23;  // RoleData::AttrType columns 0..22
// Two values are accepted, 0 for CURR and 1 for MAX.
constexpr int c_attrLevelTypeCount = 2;
// Highest portal row that must exist. The message in checkPortals names 33 in plain text and has
// to follow any change here.
constexpr int c_portalCount = 33;

// Common row label for tables keyed by ID, for example "ID 7". Tables whose ids repeat or that use
// another key build their own label.
std::string idOf(int id) { return fmt::format("ID {0}", id); }

// Holds the state of one pass over one table: the id indexes, filled once, and the growing list of
// problems. The table and the options are kept by reference, so both must outlive the object.
// Create a new one for each table, since run gives its result away.
class Checker {
 public:
  Checker(const ConfigPB::Table& table, const ConfigCheckOptions& options) : m_table(table), m_options(options) {}

  // Indexing comes first because the link checks look ids up in the sets; without it every link
  // would seem broken. The order of the remaining calls sets the order in which problems are
  // listed.
  std::vector<ConfigProblem> run() {
    index();
    // This assignment replaces the whole list, so it has to stay ahead of the checks that append
    // to it.
    m_problems = findRepeatedKeys(m_table);
    checkGlobal();
    checkLanguage();
    checkItems();
    checkBuffs();
    checkBuffGroups();
    checkMobAttrs();
    checkMobResources();
    checkMobs();
    checkPortals();
    checkBullets();
    checkSkills();
    checkSkillEffects();
    checkHeroAttrs();
    checkHeroes();
    checkAttachSkills();
    checkCrystalLevels();
    checkProps();
    // A member is not moved out by a plain return, so the move is spelled out to avoid copying the
    // list. Afterwards m_problems is no longer meaningful.
    return std::move(m_problems);
  }

 private:
  // The single place where the checks append a problem. It takes the row label as text, not as a
  // number, because some rows are named by key, level or position.
  void add(std::string_view table, std::string id, std::string_view field, std::string message) {
    m_problems.push_back({std::string(table), std::move(id), std::string(field), std::move(message)});
  }

  // Collects the ids that other rows may refer to. Buffs and skills are stored with a pointer to
  // their row because later checks read the level, name, description or icon of the target. With a
  // repeated id, emplace keeps the first row; the repetition itself is reported by
  // findRepeatedKeys.
  void index() {
    for (const auto& r : m_table.itemconfig()) m_items.insert(r.id());
    for (const auto& r : m_table.buffconfig()) m_buffs.emplace(r.id(), &r);
    for (const auto& r : m_table.mobattrconfig()) m_mobAttrs.insert(r.id());
    for (const auto& r : m_table.mobresourcesconfig()) m_mobResources.insert(r.id());
    for (const auto& r : m_table.mobconfig()) m_mobs.insert(r.id());
    for (const auto& r : m_table.bulletconfig()) m_bullets.insert(r.id());
    for (const auto& r : m_table.skillconfig()) m_skills.emplace(r.id(), &r);
    for (const auto& r : m_table.skilleffectconfig()) m_skillEffects.insert(r.id());
    for (const auto& r : m_table.heroconfig()) m_heroes.insert(r.id());
    for (const auto& r : m_table.multilanguageconfig()) m_texts.insert(r.key());
  }

  // Parses a parameter list the way ValueContainer does and reports what the game would
  // log or misread: malformed strings, repeated and unknown keys, integers that are not.
  Params params(std::string_view table, const std::string& id, std::string_view field, const Strings& strings) {
    Params result;
    for (const auto& text : strings) {
      // The text must hold exactly one colon. With none there is no value, so the entry is dropped
      // after the report. With two or more it is reported but still kept, cut at the second colon:
      // "a:b:c" has colons at 1 and 3, which gives key "a" and value "b".
      const auto colon = text.find(':');
      if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
        add(table, id, field, fmt::format("\"{0}\" is not one key, one colon and a value", text));
        if (colon == std::string::npos) continue;
      }
      std::string key = text.substr(0, colon);
      const auto valueEnd = text.find(':', colon + 1);
      std::string value =
          text.substr(colon + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - colon - 1);
      // The first value stays, and the repeated one is skipped before its type is checked, so a
      // bad number in a repeated entry is not reported separately.
      if (result.count(key) != 0) {
        add(table, id, field, fmt::format("key \"{0}\" appears twice; the first value is used", key));
        continue;
      }
      const ParamRule* rule = findParamRule(key);
      int parsed = 0;
      // Key and type are tested while both strings are still intact; the emplace below moves them
      // away. An entry that fails here is stored all the same, so a required key with a bad number
      // is reported as a bad number and not also as absent.
      if (rule == nullptr) {
        add(table, id, field, fmt::format("unknown parameter key \"{0}\"", key));
      } else if (rule->type == ParamType::INT && !ValueContainer::parseInt(value, parsed)) {
        add(table, id, field, fmt::format("parameter \"{0}\" must be a whole number, not \"{1}\"", key, value));
      }
      result.emplace(std::move(key), std::move(value));
    }
    return result;
  }

  // Returns 0 for an absent key. Callers that must tell an absent parameter from a real 0 test for
  // the key first; others rely on the 0 failing their range test. Bad numbers are already reported
  // by params, so the result of parseInt is not looked at again here.
  static int intParam(const Params& p, std::string_view key) {
    const auto it = p.find(key);
    int value = 0;
    if (it != p.end()) ValueContainer::parseInt(it->second, value);
    return value;
  }

  // Tests for presence only: a key with an empty value counts as given. The reader is the subject
  // of the message, either a skill kind or a phrase such as "a hurt effect". Each absent key gets
  // its own problem.
  void requireParams(std::string_view table, const std::string& id, std::string_view field, const Params& p,
                     const std::vector<std::string_view>& keys, std::string_view reader) {
    for (auto key : keys) {
      if (p.find(key) == p.end()) add(table, id, field, fmt::format("{0} needs parameter \"{1}\"", reader, key));
    }
  }

  // An absent key is passed over, since intParam would turn it into layer 0 and hide the
  // difference. Whether the key is needed at all is decided by requireParams.
  void checkLayerParam(std::string_view table, const std::string& id, std::string_view field, const Params& p,
                       std::string_view key) {
    if (p.find(key) == p.end()) return;
    const int layer = intParam(p, key);
    if (layer < 0 || layer >= c_layerCount) {
      add(table, id, field, fmt::format("parameter \"{0}\" is layer {1}; physics layers are 0..15", key, layer));
    }
  }

  // For fields that hold a localisation key rather than the text itself. An empty key counts as a
  // problem here, so a caller with an optional text must test for that before calling. The lookup
  // uses m_texts, which index fills.
  void checkText(std::string_view table, const std::string& id, std::string_view field, const std::string& key) {
    if (key.empty()) {
      add(table, id, field, "is empty; the screens show it through the localisation table");
    } else if (m_texts.count(key) == 0) {
      add(table, id, field, fmt::format("localisation key \"{0}\" has no MultiLanguageConfig row", key));
    }
  }

  /// An icon is "atlas/sprite"; with the resource rule on, the atlas must hold the sprite.
  /// An optional icon may be empty.
  void checkIcon(std::string_view table, const std::string& id, std::string_view field, const std::string& icon,
                 bool required = true) {
    if (icon.empty() && !required) return;
    // The shape is tested even when resources are not. "ui/gold" passes, with the slash at 2 of 7
    // characters; "gold", "/gold", "ui/" and "ui/a/b" fail. Returning after a bad shape keeps the
    // sprite lookup and the two substrings below from working on a name that cannot be split.
    const auto slash = icon.find('/');
    if (icon.empty() || slash == std::string::npos || slash == 0 || slash + 1 == icon.size() ||
        icon.find('/', slash + 1) != std::string::npos) {
      add(table, id, field, fmt::format("icon \"{0}\" must be \"atlas/sprite\"", icon));
      return;
    }
    // Both conditions are needed: the flag says whether the user asked for the lookup, and calling
    // an empty std::function would throw.
    if (!m_options.bCheckResources || !m_options.resourceExists) return;
    if (!m_options.resourceExists(ConfigResourceKind::SPRITE, icon)) {
      add(table, id, field,
          fmt::format("icon \"{0}\": the atlas \"{1}\" (atlases/{1}.json) has no sprite \"{2}\"", icon,
                      icon.substr(0, slash), icon.substr(slash + 1)));
    }
  }

  // An empty path is a problem whether or not resources are looked up, so callers with an optional
  // path skip the call themselves. The message words each kind other than TEMPLATE as an audio
  // clip; sprites go through checkIcon instead.
  void checkResource(std::string_view table, const std::string& id, std::string_view field, ConfigResourceKind kind,
                     const std::string& path) {
    if (path.empty()) {
      add(table, id, field, "resource path is empty");
      return;
    }
    if (!m_options.bCheckResources || !m_options.resourceExists) return;
    if (!m_options.resourceExists(kind, path)) {
      add(table, id, field,
          fmt::format("{0} \"{1}\" does not exist", kind == ConfigResourceKind::TEMPLATE ? "template" : "audio clip",
                      path));
    }
  }

  // Works on the plain id sets. Buffs and skills are indexed as maps, so links to those are tested
  // in place by their callers with the same message. An id of 0 gets no special treatment and is
  // reported unless a row 0 exists.
  void checkLink(std::string_view table, const std::string& id, std::string_view field, int target,
                 const std::unordered_set<int>& targets, std::string_view targetTable) {
    if (targets.count(target) == 0) add(table, id, field, fmt::format("no {0} row with ID {1}", targetTable, target));
  }

  // Demands the presence of these four keys and does not look at their values. Rows with other
  // keys are accepted silently.
  void checkGlobal() {
    std::unordered_set<std::string> keys;
    for (const auto& r : m_table.globalconfig()) keys.insert(r.key());
    for (auto key : {GlobalConfig::Key_CheckGetItemRange, GlobalConfig::Key_MobBirthWarningTime,
                     GlobalConfig::Key_HeroReviveCoinNum, GlobalConfig::Key_PlayerSmokeInterval}) {
      if (keys.count(std::string(key)) == 0) add("GlobalConfig", fmt::format("Key {0}", key), "Key", "row is missing");
    }
  }

  // Goes through the table twice. The first loop looks at each row on its own; the second part
  // starts from the keys that the code and the screens use and checks that each has a row whose
  // texts can be formatted.
  void checkLanguage() {
    std::unordered_set<std::string> seen;
    for (const auto& r : m_table.multilanguageconfig()) {
      const std::string id = fmt::format("Key \"{0}\"", r.key());
      if (r.key().empty()) add("MultiLanguageConfig", id, "Key", "is empty");
      // insert reports false when the key was already there, so the first row with a key passes
      // and each later one is reported.
      if (!seen.insert(r.key()).second) {
        add("MultiLanguageConfig", id, "Key", "appears twice; the later row replaces the earlier");
      }
      if (r.zh_cn().empty()) add("MultiLanguageConfig", id, "zh_cn", "text is empty");
      if (r.en().empty()) add("MultiLanguageConfig", id, "en", "text is empty");
    }
    // The map's keys are views into the strings of the table, which stays unchanged during the
    // pass. Assigning through the brackets, unlike emplace, lets a later row overwrite an earlier
    // one.
    std::unordered_map<std::string_view, const ConfigPB::MultiLanguageConfig*> rows;
    for (const auto& r : m_table.multilanguageconfig()) rows[r.key()] = &r;  // the later row wins, as in the game
    // Generic over the entry list, so both key lists can be passed whatever their array types are.
    // An entry supplies the key and the number of arguments its text is formatted with.
    auto checkKeys = [&](const auto& entries) {
      for (const auto& entry : entries) {
        const auto it = rows.find(entry.key);
        const std::string id = fmt::format("Key \"{0}\"", entry.key);
        if (it == rows.end()) {
          add("MultiLanguageConfig", id, "Key", "row is missing; the game shows the key itself");
          continue;
        }
        checkFormat(id, "zh_cn", it->second->zh_cn(), entry.argCount);
        checkFormat(id, "en", it->second->en(), entry.argCount);
      }
    };
    checkKeys(LocalisedKey::c_codeKeys);
    checkKeys(LocalisedKey::c_screenKeys);
  }

  // The game formats these texts with a fixed number of arguments; a placeholder beyond
  // them or a stray brace would show the raw text and log an error at run time.
  void checkFormat(const std::string& id, std::string_view field, const std::string& text, int argCount) {
    // Does a trial run of the formatting with the integers 0 to argCount - 1 as arguments. With an
    // argCount of 1, "{0}" works, while "{1}" or a lone "{" throws and is reported. Surplus
    // arguments are not an error in fmt, so a text that leaves out a placeholder passes. The
    // formatted string itself is thrown away.
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    for (int i = 0; i < argCount; ++i) args.push_back(i);
    try {
      (void)fmt::vformat(text, args);
    } catch (const fmt::format_error& e) {
      add("MultiLanguageConfig", id, field,
          fmt::format("text \"{0}\" cannot be formatted with {1} argument(s): {2}", text, argCount, e.what()));
    }
  }

  // The three items named in the first loop must exist whatever else the table holds; the second
  // loop then checks the rows that are there.
  void checkItems() {
    for (int required : {ItemConfig::c_itemGold, ItemConfig::c_itemMana, ItemConfig::c_itemCrystal}) {
      if (m_items.count(required) == 0)
        add("ItemConfig", idOf(required), "ID", "row is missing; the game uses this item");
    }
    for (const auto& r : m_table.itemconfig()) {
      const std::string id = idOf(r.id());
      if (r.itemsumtype() == ConfigPB::ITEM_TYPE_ENUM_NONE)
        add("ItemConfig", id, "ItemSumType", "is ITEM_TYPE_ENUM_NONE");
      // Gold and mana must have a drop template, so an empty path is reported for them. For other
      // items an empty DropObj is accepted and only a filled one is checked. Crystal is required
      // as a row but is not among the two.
      const bool dropped = r.id() == ItemConfig::c_itemGold || r.id() == ItemConfig::c_itemMana;
      if (dropped || !r.dropobj().empty())
        checkResource("ItemConfig", id, "DropObj", ConfigResourceKind::TEMPLATE, r.dropobj());
      checkIcon("ItemConfig", id, "Icon", r.icon(), false);
    }
  }

  // Which parameters a buff needs depends on its clear type and effect type, so both lists are
  // parsed first and then judged by those two enums.
  void checkBuffs() {
    for (const auto& r : m_table.buffconfig()) {
      const std::string id = idOf(r.id());
      if (r.level() < 1 || r.level() > BuffType::maxLevel) {
        add("BuffConfig", id, "Level", fmt::format("is {0}; buff levels are 1..{1}", r.level(), BuffType::maxLevel));
      }
      checkIcon("BuffConfig", id, "Icon", r.icon(), false);
      // Both lists are parsed for every buff, even if its types read nothing from them, so
      // malformed or unknown entries are still found.
      const Params clear = params("BuffConfig", id, "ClearValueContainer", r.clearvaluecontainer());
      const Params effect = params("BuffConfig", id, "EffectValueContainer", r.effectvaluecontainer());
      // An absent "hold_time" reads as 0 and fails this test too, so no separate requireParams
      // call is needed.
      if (r.cleartype() == ConfigPB::BUFF_CLEAR_TIME && intParam(clear, ValueContainer::BuffKey_BuffHoldTime) <= 0) {
        add("BuffConfig", id, "ClearValueContainer",
            "a BUFF_CLEAR_TIME buff needs \"hold_time\" above 0 (milliseconds)");
      }
      switch (r.effecttype()) {
        case ConfigPB::BUFF_EFFECT_NONE:
          add("BuffConfig", id, "EffectType", "is BUFF_EFFECT_NONE; the buff cannot be added");
          break;
        case ConfigPB::BUFF_EFFECT_FIXED_ATTR_VALUE:
        // The fixed and the loop effect share their three keys; the loop effect adds an interval.
        // The braces give the vector and the numbers below a scope of their own inside the switch.
        case ConfigPB::BUFF_EFFECT_LOOP_ATTR_VALUE: {
          std::vector<std::string_view> keys = {ValueContainer::BuffKey_AttrLevelType, ValueContainer::BuffKey_AttrType,
                                                ValueContainer::BuffKey_EffectValue};
          if (r.effecttype() == ConfigPB::BUFF_EFFECT_LOOP_ATTR_VALUE) {
            keys.push_back(ValueContainer::BuffKey_EffectIntervalTime);
            // The value is judged only if the key is present. An absent interval is left to
            // requireParams below, which avoids two messages for one cause.
            if (effect.count(ValueContainer::BuffKey_EffectIntervalTime) != 0 &&
                intParam(effect, ValueContainer::BuffKey_EffectIntervalTime) <= 0) {
              add("BuffConfig", id, "EffectValueContainer", "\"effect_interval_time\" must be above 0 (seconds)");
            }
          }
          requireParams("BuffConfig", id, "EffectValueContainer", effect, keys, "this buff effect");
          // An absent key reads as 0, which is outside 1..22, so such a row gets this message in
          // addition to the one for the absent key. Column 0 exists but is not accepted as a
          // target for a buff.
          const int attr = intParam(effect, ValueContainer::BuffKey_AttrType);
          if (attr < 1 || attr >= c_attrTypeCount) {
            add("BuffConfig", id, "EffectValueContainer",
                fmt::format("\"attr_type\" {0} is not an attribute (1..22)", attr));
          }
          // Here an absent key reads as 0, a valid level type, so only requireParams reports it.
          const int level = intParam(effect, ValueContainer::BuffKey_AttrLevelType);
          if (level < 0 || level >= c_attrLevelTypeCount) {
            add("BuffConfig", id, "EffectValueContainer",
                fmt::format("\"attr_level_type\" {0} is neither CURR (0) nor MAX (1)", level));
          }
          break;
        }
        case ConfigPB::BUFF_EFFECT_CTRL_ANGER:
          requireParams("BuffConfig", id, "EffectValueContainer", effect, {ValueContainer::BuffKey_EffectValue},
                        "an anger buff");
          break;
        case ConfigPB::BUFF_EFFECT_CTRL_STATE:
          // Accepted by the game without a word, so a row of this kind would silently do nothing.
          add("BuffConfig", id, "EffectType", "is BUFF_EFFECT_CTRL_STATE; the game ignores such a buff");
          break;
        default:
          break;
      }
      // The name is optional, and checkText would report an empty one, hence the test before the
      // call.
      if (!r.name().empty() && m_texts.count(r.name()) == 0) checkText("BuffConfig", id, "Name", r.name());
    }
  }

  // A group lists the buffs of one line in level order: the entry at position k is level k + 1.
  // The checks tie three things together, namely position, the Level column and the id.
  void checkBuffGroups() {
    // Maps a buff id to the group that listed it first, across all groups, so that a buff shared
    // by two lines is noticed.
    std::unordered_map<int, int> groupOfBuff;
    for (const auto& r : m_table.buffgroupconfig()) {
      const std::string id = idOf(r.id());
      // Only too few levels are reported here. Extra entries are caught indirectly, because their
      // Level would have to match a position above BuffType::maxLevel, which checkBuffs does not
      // allow.
      if (r.buffs_size() < BuffType::maxLevel) {
        add("BuffGroupConfig", id, "Buffs",
            fmt::format("has {0} levels; a blessing line needs {1}", r.buffs_size(), BuffType::maxLevel));
      }
      if (r.probability() < 0) add("BuffGroupConfig", id, "Probability", "is negative");
      for (int k = 0; k < r.buffs_size(); ++k) {
        const int buffId = r.buffs(k);
        const auto it = m_buffs.find(buffId);
        // Without a row there is no level or description to compare, so the remaining tests are
        // skipped for this entry.
        if (it == m_buffs.end()) {
          add("BuffGroupConfig", id, "Buffs", fmt::format("no BuffConfig row with ID {0}", buffId));
          continue;
        }
        if (it->second->level() != k + 1) {
          add("BuffGroupConfig", id, "Buffs",
              fmt::format("buff {0} is listed as level {1} but its Level is {2}", buffId, k + 1, it->second->level()));
        }
        // The buff choice replaces a level by removing the id one below it.
        if (k > 0 && buffId != r.buffs(0) + k) {
          // Ids count up from the first entry. In a group that starts with 301, position 1 must
          // hold 302 and position 2 must hold 303; a 305 at position 2 is reported with 303 as the
          // expected id.
          add("BuffGroupConfig", id, "Buffs",
              fmt::format("buff {0} at level {1} should have ID {2}: levels of a line need consecutive ids", buffId,
                          k + 1, r.buffs(0) + k));
        }
        // emplace leaves an existing entry alone and returns it, so the message names the group
        // that had the buff first. Listing a buff twice within one group is reported as well, with
        // that same group's id.
        const auto [other, fresh] = groupOfBuff.emplace(buffId, r.id());
        if (!fresh) {
          add("BuffGroupConfig", id, "Buffs", fmt::format("buff {0} is also in group {1}", buffId, other->second));
        }
        // The description is demanded only of buffs that belong to a group, which is why it is
        // tested here and not in checkBuffs. The problem is filed under the buff's row, not the
        // group's.
        checkText("BuffConfig", idOf(buffId), "Des", it->second->des());
      }
    }
  }

  // Hp must be positive, while a speed or a random spread of 0 is accepted.
  void checkMobAttrs() {
    for (const auto& r : m_table.mobattrconfig()) {
      const std::string id = idOf(r.id());
      if (r.hp() <= 0) add("MobAttrConfig", id, "Hp", "must be above 0");
      if (r.movespeedrandom() < 0) add("MobAttrConfig", id, "MoveSpeedRandom", "is negative");
      if (r.movespeed() < 0) add("MobAttrConfig", id, "MoveSpeed", "is negative");
    }
  }

  // The template is mandatory and the thumbnail optional, so an empty thumbnail is not a problem.
  void checkMobResources() {
    for (const auto& r : m_table.mobresourcesconfig()) {
      checkResource("MobResourcesConfig", idOf(r.id()), "PrefabABKey", ConfigResourceKind::TEMPLATE, r.prefababkey());
      checkIcon("MobResourcesConfig", idOf(r.id()), "Thumbnail", r.thumbnail(), false);
    }
  }

  // Follows the links of a mob to its attributes, resources, skills and drops. Both single links
  // are mandatory, but the skill and drop lists may be empty.
  void checkMobs() {
    for (const auto& r : m_table.mobconfig()) {
      const std::string id = idOf(r.id());
      checkLink("MobConfig", id, "MobAttrID", r.mobattrid(), m_mobAttrs, "MobAttrConfig");
      checkLink("MobConfig", id, "MobResID", r.mobresid(), m_mobResources, "MobResourcesConfig");
      for (int skill : r.selfskillids()) {
        if (m_skills.count(skill) == 0)
          add("MobConfig", id, "SelfSkillIDs", fmt::format("no SkillConfig row with ID {0}", skill));
      }
      for (int item : r.dropitems()) checkLink("MobConfig", id, "DropItems", item, m_items, "ItemConfig");
    }
  }

  // Checks the rows that exist and collects their ids on the way, then uses these to find the
  // portal rows that are absent.
  void checkPortals() {
    std::unordered_set<int> ids;
    for (const auto& r : m_table.portalspawnmobconfig()) {
      ids.insert(r.id());
      const std::string id = idOf(r.id());
      if (r.interval() <= 0) add("PortalSpawnMobConfig", id, "Interval", "must be above 0 (milliseconds)");
      // Pairs each column's name with a pointer to its data, so one loop can serve five separate
      // fields. The pointers refer to the current row and are not used beyond it.
      const std::pair<std::string_view, const google::protobuf::RepeatedField<int>*> columns[] = {
          {"Mob1", &r.mob1()}, {"Mob2", &r.mob2()}, {"Mob3", &r.mob3()}, {"Mob4", &r.mob4()}, {"Mob5", &r.mob5()}};
      for (const auto& [field, column] : columns) {
        if (column->empty()) continue;
        // An empty column means no mob of that kind and was skipped above. From one entry on,
        // three are needed, because the code below reads positions 0, 1 and 2. For example, [5, 2,
        // 4] asks for 2 to 4 of mob 5.
        if (column->size() < 3) {
          add("PortalSpawnMobConfig", id, field,
              fmt::format("has {0} entries; a column is [mob id, minimum, maximum]", column->size()));
          continue;
        }
        // Surplus entries are reported, but the first three are still checked.
        if (column->size() > 3) add("PortalSpawnMobConfig", id, field, "has entries after [mob id, minimum, maximum]");
        checkLink("PortalSpawnMobConfig", id, field, column->Get(0), m_mobs, "MobConfig");
        const int minCount = column->Get(1);
        const int maxCount = column->Get(2);
        // The three tests together enforce 0 <= minimum <= maximum <= limit. Equal bounds are fine
        // and give a fixed count, and 0..0 is accepted.
        if (minCount < 0 || maxCount < minCount || maxCount > PortalSpawnMobType::c_maxCountPerKind) {
          add("PortalSpawnMobConfig", id, field,
              fmt::format("count range {0}..{1} must satisfy 0 <= minimum <= maximum <= {2}", minCount, maxCount,
                          PortalSpawnMobType::c_maxCountPerKind));
        }
      }
      if (!r.mob6().empty()) add("PortalSpawnMobConfig", id, "Mob6", "is not read by the game");
      if (!r.mob7().empty()) add("PortalSpawnMobConfig", id, "Mob7", "is not read by the game");
    }
    // Rows above the last required portal are neither demanded nor reported.
    for (int portal = 1; portal <= c_portalCount; ++portal) {
      if (ids.count(portal) == 0) {
        add("PortalSpawnMobConfig", idOf(portal), "ID", "row is missing; levels 1..30 use portal rows 1..33");
      }
    }
  }

  // The template is mandatory, while the list of explosion visuals may be empty; a listed visual
  // must still have a path. Speed and flight time must be positive, and a blast radius of 0 is
  // allowed because it means no blast. The parameter list is parsed just for the problems params
  // reports.
  void checkBullets() {
    for (const auto& r : m_table.bulletconfig()) {
      const std::string id = idOf(r.id());
      checkResource("BulletConfig", id, "BulletRes", ConfigResourceKind::TEMPLATE, r.bulletres());
      for (const auto& res : r.boomeffectres()) {
        checkResource("BulletConfig", id, "BoomEffectRes", ConfigResourceKind::TEMPLATE, res);
      }
      if (r.speed() <= 0) add("BulletConfig", id, "Speed", "must be above 0");
      if (r.maxflytime() <= 0) add("BulletConfig", id, "MaxFlyTime", "must be above 0 (milliseconds)");
      if (r.layer() < 0 || r.layer() >= c_layerCount) add("BulletConfig", id, "Layer", "physics layers are 0..15");
      if (r.rangehitradius() < 0) add("BulletConfig", id, "RangeHitRadius", "is negative");
      (void)params("BulletConfig", id, "ValueContainer", r.valuecontainer());
    }
  }

  // Works from the cast type to the keys a skill must have, then checks what the given parameters
  // refer to. The second part runs whatever the cast type is, so a row with an unknown cast type
  // still has its links and resources examined.
  void checkSkills() {
    for (const auto& r : m_table.skillconfig()) {
      const std::string id = idOf(r.id());
      const Params p = params("SkillConfig", id, "ValueContainer", r.valuecontainer());
      const CastTypeRule* rule = findCastType(r.casttype());
      if (rule == nullptr) {
        add("SkillConfig", id, "CastType",
            fmt::format("unknown cast type {0}; no skill kind is made for it", r.casttype()));
      } else {
        // The kind name serves as the reader, so a 1003 skill without a bullet gives
        // "PlayerSkill_Ice needs parameter ...".
        requireParams("SkillConfig", id, "ValueContainer", p, rule->required, rule->kind);
      }
      if (r.costmp() < 0) add("SkillConfig", id, "CostMP", "is negative");
      if (r.stiff() < 0) add("SkillConfig", id, "Stiff", "is negative");
      if (r.cd() < 0) add("SkillConfig", id, "CD", "is negative");
      for (int effect : r.effects())
        checkLink("SkillConfig", id, "Effects", effect, m_skillEffects, "SkillEffectConfig");
      // The link is followed only when the key is present. Otherwise intParam would return 0 and a
      // skill that fires no bullet would be blamed for an absent row 0.
      if (p.count(ValueContainer::SkillKey_BulletID) != 0) {
        checkLink("SkillConfig", id, "ValueContainer", intParam(p, ValueContainer::SkillKey_BulletID), m_bullets,
                  "BulletConfig");
      }
      if (p.count(ValueContainer::SkillKey_BuffID) != 0) {
        const int buff = intParam(p, ValueContainer::SkillKey_BuffID);
        if (m_buffs.count(buff) == 0)
          add("SkillConfig", id, "ValueContainer", fmt::format("no BuffConfig row with ID {0}", buff));
      }
      if (const auto it = p.find(ValueContainer::SkillKey_FissionMobAry); it != p.end()) checkFission(id, it->second);
      checkLayerParam("SkillConfig", id, "ValueContainer", p, ValueContainer::SkillKey_CollideLayer);
      checkLayerParam("SkillConfig", id, "ValueContainer", p, ValueContainer::SkillKey_BulletLayer);
      // These keys are optional here, but once given they need a path: checkResource reports an
      // empty value.
      for (auto key : {ValueContainer::SkillKey_BulletRes, ValueContainer::SkillKey_BoomEffectRes}) {
        if (const auto it = p.find(key); it != p.end()) {
          checkResource("SkillConfig", id, "ValueContainer", ConfigResourceKind::TEMPLATE, it->second);
        }
      }
      for (auto key : {ValueContainer::SkillKey_ShootAudio, ValueContainer::SkillKey_Audio}) {
        const auto it = p.find(key);
        // "shoot_audio" is optional and may be empty (a silent gun).
        if (it != p.end() && !(it->second.empty() && key == ValueContainer::SkillKey_ShootAudio)) {
          checkResource("SkillConfig", id, "ValueContainer", ConfigResourceKind::AUDIO, it->second);
        }
      }
    }
  }

  // Reads a list of mob ids separated by "@". For "12@15" the first piece is "12", the search goes
  // on at position 3, and the last piece "15" runs to the end of the string.
  void checkFission(const std::string& id, const std::string& value) {
    if (value.empty()) {
      add("SkillConfig", id, "ValueContainer", "\"fission_mobary\" lists no mob");
      return;
    }
    std::size_t start = 0;
    // The bound includes the size itself so that the piece after a trailing "@" is also examined:
    // in "12@" start becomes 3, equal to the size, which substr accepts and answers with an empty
    // string. The loop ends at the break, once no further "@" is found.
    while (start <= value.size()) {
      const auto at = value.find('@', start);
      const std::string part = value.substr(start, at == std::string::npos ? std::string::npos : at - start);
      int mob = 0;
      if (!ValueContainer::parseInt(part, mob)) {
        add("SkillConfig", id, "ValueContainer", fmt::format("\"fission_mobary\" entry \"{0}\" is not a mob id", part));
      } else {
        checkLink("SkillConfig", id, "ValueContainer", mob, m_mobs, "MobConfig");
      }
      if (at == std::string::npos) break;
      start = at + 1;
    }
  }

  // The effect type decides which parameters are needed, much as the cast type does for skills.
  // Types without a case here have only their parameter list parsed.
  void checkSkillEffects() {
    for (const auto& r : m_table.skilleffectconfig()) {
      const std::string id = idOf(r.id());
      const Params p = params("SkillEffectConfig", id, "ValueContainer", r.valuecontainer());
      switch (r.effectsumtype()) {
        case ConfigPB::SKILL_EFFECT_ENUM_NONE:
          add("SkillEffectConfig", id, "EffectSumType", "is SKILL_EFFECT_ENUM_NONE; every hit logs an error");
          break;
        case ConfigPB::SKILL_EFFECT_ENUM_NORMAL_HURT:
        case ConfigPB::SKILL_EFFECT_ENUM_FIXED_HURT:
          requireParams("SkillEffectConfig", id, "ValueContainer", p, {ValueContainer::SkillKey_AtkValue},
                        "a hurt effect");
          break;
        case ConfigPB::SKILL_EFFECT_ENUM_ADD_BUFF: {
          requireParams("SkillEffectConfig", id, "ValueContainer", p, {ValueContainer::SkillKey_BuffID},
                        "a buff effect");
          const int buff = intParam(p, ValueContainer::SkillKey_BuffID);
          // Testing for the key first keeps an absent buff parameter from also being reported as a
          // link to row 0.
          if (p.count(ValueContainer::SkillKey_BuffID) != 0 && m_buffs.count(buff) == 0) {
            add("SkillEffectConfig", id, "ValueContainer", fmt::format("no BuffConfig row with ID {0}", buff));
          }
          break;
        }
        case ConfigPB::SKILL_EFFECT_ENUM_CONTROL_TARGET: {
          requireParams("SkillEffectConfig", id, "ValueContainer", p, {ValueContainer::SkillKey_ControlEffectKey},
                        "a control effect");
          const auto it = p.find(ValueContainer::SkillKey_ControlEffectKey);
          // A repel needs its start speed as well. A control effect with another name is reported,
          // and an absent name falls through both branches because requireParams has already dealt
          // with it.
          if (it != p.end() && it->second == ValueContainer::SkillKey_ControlEffect_Repel) {
            requireParams("SkillEffectConfig", id, "ValueContainer", p,
                          {ValueContainer::SkillKey_ControlEffect_RepelStartSpeed}, "a repel");
          } else if (it != p.end()) {
            add("SkillEffectConfig", id, "ValueContainer",
                fmt::format("control effect \"{0}\" does nothing; the only one is \"repel\"", it->second));
          }
          break;
        }
        default:
          break;
      }
    }
  }

  // Ids in this table are not tested for repetition, so the row label carries the position,
  // counted from 1, along with the ID and the hero.
  void checkHeroAttrs() {
    std::map<int, int> levelsSeen;
    int row = 0;
    for (const auto& r : m_table.heroattrconfig()) {
      ++row;
      const std::string id = fmt::format("row {0} (ID {1}, hero {2})", row, r.id(), r.heroid());
      checkLink("HeroAttrConfig", id, "HeroID", r.heroid(), m_heroes, "HeroConfig");
      // Counts the rows of each hero separately, so the rows of different heroes may be
      // interleaved. The count rises even after a mismatch: levels 1, 3, 3 for one hero give a
      // single problem, at the second row, where 2 was expected.
      const int expected = ++levelsSeen[r.heroid()];
      if (r.herolevel() != expected) {
        add("HeroAttrConfig", id, "HeroLevel",
            fmt::format("is {0}; the hero's rows must be its levels 1, 2, 3, ... in order (expected {1})",
                        r.herolevel(), expected));
      }
      if (m_skills.count(r.mainskillid()) == 0) {
        add("HeroAttrConfig", id, "MainSkillId", fmt::format("no SkillConfig row with ID {0}", r.mainskillid()));
      }
      if (m_skills.count(r.nompskillid()) == 0) {
        add("HeroAttrConfig", id, "NoMpSkillId", fmt::format("no SkillConfig row with ID {0}", r.nompskillid()));
      }
      if (r.hp() <= 0) add("HeroAttrConfig", id, "Hp", "must be above 0");
      if (r.upneedgold() < 0) add("HeroAttrConfig", id, "UpNeedGold", "is negative");
    }
    // Runs after the loop above because it needs the finished counts. A hero with no entry there
    // has no level at all.
    for (const auto& r : m_table.heroconfig()) {
      if (levelsSeen.count(r.id()) == 0) add("HeroConfig", idOf(r.id()), "ID", "has no HeroAttrConfig rows");
    }
  }

  void checkHeroes() {
    // A new player starts with gun 1 selected.
    bool firstFree = false;
    // The free flag of hero 1 is picked up during the walk and judged afterwards, when it is also
    // known whether that row exists.
    for (const auto& r : m_table.heroconfig()) {
      const std::string id = idOf(r.id());
      if (r.id() == 1) firstFree = r.isfree();
      checkResource("HeroConfig", id, "Resources", ConfigResourceKind::TEMPLATE, r.resources());
      checkIcon("HeroConfig", id, "Icon", r.icon());
    }
    if (m_heroes.count(1) == 0) {
      add("HeroConfig", idOf(1), "ID", "row is missing; a new player starts with gun 1");
    } else if (!firstFree) {
      add("HeroConfig", idOf(1), "IsFree", "gun 1 is the starting gun and must be free");
    }
  }

  // Rows that share an ID are the successive levels of one attached skill, numbered in file order,
  // so repeated ids are expected here and not reported.
  void checkAttachSkills() {
    std::map<int, int> levels;
    for (const auto& r : m_table.attachskillconfig()) {
      // The first row of an id makes the count 1, the next one 2. The number is used for the label
      // and comes from the position in the file, not from a column.
      const int level = ++levels[r.id()];
      const std::string id = fmt::format("ID {0} level {1}", r.id(), level);
      if (r.unlockcost() < 0) add("AttachSkillConfig", id, "UnLockCost", "is negative");
      const auto it = m_skills.find(r.skillid());
      if (it == m_skills.end()) {
        add("AttachSkillConfig", id, "SkillID", fmt::format("no SkillConfig row with ID {0}", r.skillid()));
        // Name, description and icon belong to the linked skill, so there is nothing more to check
        // without it.
        continue;
      }
      // Problems below are filed under the skill's own row. Two levels that share a skill
      // therefore report the same problem twice.
      const std::string skillId = idOf(r.skillid());
      checkText("SkillConfig", skillId, "Name", it->second->name());
      checkText("SkillConfig", skillId, "Des", it->second->des());
      checkIcon("SkillConfig", skillId, "Icon", it->second->icon());
    }
    // A new player starts with attached skill 1 selected.
    if (levels.count(1) == 0) add("AttachSkillConfig", idOf(1), "ID", "row is missing; a new player starts with it");
  }

  void checkCrystalLevels() {
    // A sorted set puts the levels in ascending order whatever their order in the file, and a
    // repeated level counts once; findRepeatedKeys reports the repetition.
    std::set<int> levels;
    for (const auto& r : m_table.crystallevelconfig()) {
      levels.insert(r.level());
      const std::string id = fmt::format("Level {0}", r.level());
      if (r.hp() <= 0) add("CryStalLevelConfig", id, "HP", "must be above 0");
      if (r.defrange() <= 0) add("CryStalLevelConfig", id, "DefRange", "must be above 0");
      if (r.upgradecost() < 0) add("CryStalLevelConfig", id, "UpGradeCost", "is negative");
    }
    if (levels.count(1) == 0)
      add("CryStalLevelConfig", "Level 1", "Level", "row is missing; every run starts at level 1");
    // Walks the sorted levels and compares each with the one after its predecessor. For levels 1,
    // 2 and 5 the walk expects 3 when it meets 5, reports that 3..4 are missing and goes on
    // expecting 6, so one gap gives one problem.
    int expected = 1;
    for (int level : levels) {
      if (level != expected) {
        add("CryStalLevelConfig", fmt::format("Level {0}", level), "Level",
            level < 1 ? std::string("crystal levels start at 1")
                      : fmt::format("levels {0}..{1} are missing; the crystal upgrades one level at a time", expected,
                                    level - 1));
      }
      expected = level + 1;
    }
  }

  // Template, icon and description are all mandatory for a prop. Cost and AI range may be 0, but
  // hp may not.
  void checkProps() {
    for (const auto& r : m_table.playerpropsconfig()) {
      const std::string id = idOf(r.id());
      checkResource("PlayerPropsConfig", id, "Res", ConfigResourceKind::TEMPLATE, r.res());
      checkIcon("PlayerPropsConfig", id, "Icon", r.icon());
      checkText("PlayerPropsConfig", id, "Des", r.des());
      if (r.hp() <= 0) add("PlayerPropsConfig", id, "HP", "must be above 0");
      if (r.cost() < 0) add("PlayerPropsConfig", id, "Cost", "is negative");
      if (r.airange() < 0) add("PlayerPropsConfig", id, "AIRange", "is negative");
      // A skill id of 0 stands for no skill and is accepted; other ids need a row.
      if (r.skillid() != 0 && m_skills.count(r.skillid()) == 0) {
        add("PlayerPropsConfig", id, "SkillID", fmt::format("no SkillConfig row with ID {0}", r.skillid()));
      }
    }
  }

  const ConfigPB::Table& m_table;
  const ConfigCheckOptions& m_options;
  // In the order of discovery, with repeated keys at the front.
  std::vector<ConfigProblem> m_problems;
  // Ids per table, filled by index and only read afterwards.
  std::unordered_set<int> m_items, m_mobAttrs, m_mobResources, m_mobs, m_bullets, m_skillEffects, m_heroes;
  // The pointers in this map and the next refer to rows inside m_table and stay valid as long as
  // the table is not changed.
  std::unordered_map<int, const ConfigPB::BuffConfig*> m_buffs;
  std::unordered_map<int, const ConfigPB::SkillConfig*> m_skills;
  // MultiLanguageConfig keys. They show that a row exists, not that its texts are filled;
  // checkLanguage looks at those.
  std::unordered_set<std::string> m_texts;
};

// Reports each key that a table indexed by key holds more than once.
template <typename Rows, typename KeyOf>
void repeatedKeys(std::vector<ConfigProblem>& out, std::string_view table, std::string_view field, const Rows& rows,
                  KeyOf keyOf) {
  // Remembers the row, counted from 1, in which each key first occurred. decltype does not
  // evaluate its operand, so begin is not dereferenced and an empty table is fine.
  std::map<decltype(keyOf(*rows.begin())), int> firstRow;
  int row = 0;
  for (const auto& r : rows) {
    ++row;
    const auto key = keyOf(r);
    const auto [it, fresh] = firstRow.emplace(key, row);
    // emplace keeps the first row, so each repeat is compared with that one: the same key in rows
    // 2, 5 and 7 gives two problems, "rows 2 and 5" and "rows 2 and 7".
    if (!fresh) {
      out.push_back({std::string(table), fmt::format("{0} {1}", field, key), std::string(field),
                     fmt::format("repeated key: rows {0} and {1} both have {2} {3}", it->second, row, field, key)});
    }
  }
}

}  // namespace

// Covers the tables in which a key may occur only once. AttachSkillConfig is left out because its
// repeated ids mean levels, and repeated MultiLanguageConfig keys are reported by checkLanguage. A
// new table with a unique key needs a line here.
std::vector<ConfigProblem> findRepeatedKeys(const ConfigPB::Table& t) {
  std::vector<ConfigProblem> out;
  auto byId = [](const auto& r) { return r.id(); };
  repeatedKeys(out, "GlobalConfig", "Key", t.globalconfig(), [](const auto& r) { return r.key(); });
  repeatedKeys(out, "ItemConfig", "ID", t.itemconfig(), byId);
  repeatedKeys(out, "BuffConfig", "ID", t.buffconfig(), byId);
  repeatedKeys(out, "MobAttrConfig", "ID", t.mobattrconfig(), byId);
  repeatedKeys(out, "MobResourcesConfig", "ID", t.mobresourcesconfig(), byId);
  repeatedKeys(out, "MobConfig", "ID", t.mobconfig(), byId);
  repeatedKeys(out, "PortalSpawnMobConfig", "ID", t.portalspawnmobconfig(), byId);
  repeatedKeys(out, "BulletConfig", "ID", t.bulletconfig(), byId);
  repeatedKeys(out, "SkillConfig", "ID", t.skillconfig(), byId);
  repeatedKeys(out, "SkillEffectConfig", "ID", t.skilleffectconfig(), byId);
  repeatedKeys(out, "HeroConfig", "ID", t.heroconfig(), byId);
  repeatedKeys(out, "CryStalLevelConfig", "Level", t.crystallevelconfig(), [](const auto& r) { return r.level(); });
  repeatedKeys(out, "PlayerPropsConfig", "ID", t.playerpropsconfig(), byId);
  return out;
}

// Reflection lists the known fields that hold something, and a repeated field counts once it has
// an element. New tables are thus covered without a change here. Data that parses into nothing but
// unknown fields leaves the list empty.
bool hasAnyRow(const ConfigPB::Table& table) {
  std::vector<const google::protobuf::FieldDescriptor*> fields;
  table.GetReflection()->ListFields(table, &fields);
  return !fields.empty();
}

// The Checker lives for this one expression, so the references it keeps to the arguments cannot
// outlast them.
std::vector<ConfigProblem> checkConfig(const ConfigPB::Table& table, const ConfigCheckOptions& options) {
  return Checker(table, options).run();
}

// Gives one line of text without a line break, for example "table MobConfig, ID 7, field
// DropItems: no ItemConfig row with ID 9".
std::string describeProblem(const ConfigProblem& problem) {
  return fmt::format("table {0}, {1}, field {2}: {3}", problem.table, problem.id, problem.field, problem.message);
}

// The returned function keeps a reference to resources, which must therefore outlive it and the
// options it is stored in. Each kind has its own rule: a template is a .json file under
// "templates/", a sprite is an entry in its atlas file, and anything else is looked up as audio.
std::function<bool(ConfigResourceKind, std::string_view)> resourcesLookup(const platform::Resources& resources) {
  return [&resources](ConfigResourceKind kind, std::string_view path) {
    if (kind == ConfigResourceKind::TEMPLATE) {
      return resources.locate("templates/" + std::string(path), ".json").has_value();
    }
    if (kind == ConfigResourceKind::SPRITE) {
      // "atlas/sprite": the atlas file must list the sprite by name.
      const auto slash = path.find('/');
      // checkIcon has already tested the shape, but the function can also be called directly, and
      // substr below relies on a slash being there.
      if (slash == std::string_view::npos) return false;
      const auto text = resources.readText("atlases", path.substr(0, slash), ".json");
      if (!text) return false;
      // With exceptions switched off, broken JSON gives a discarded value. This is not an object,
      // so the test below answers false instead of the whole check being aborted.
      const nlohmann::json atlas = nlohmann::json::parse(*text, nullptr, false);
      // The order matters: reading a key that does not exist from a const json object is not
      // allowed, so contains has to come before the brackets.
      return atlas.is_object() && atlas.contains("sprites") && atlas["sprites"].is_object() &&
             atlas["sprites"].contains(std::string(path.substr(slash + 1)));
    }
    // Each extension is tried on the path as it stands and then under "audio/"; the first hit is
    // enough.
    for (std::string_view ext : {".ogg", ".wav"}) {
      if (resources.locate(path, ext) || resources.locate("audio/" + std::string(path), ext)) return true;
    }
    return false;
  };
}

// Writes both findings and failures to out and returns the process's exit status, so the caller
// needs no further handling. An unusable file ends the run before any row is checked.
int runConfigCheck(const std::filesystem::path& file, const ConfigCheckOptions& options, std::ostream& out) {
  std::error_code ec;
  // Tested before opening, because on some platforms a folder can be opened as a stream and fails
  // only when read. The error code overload does not throw; if the query itself fails, it returns
  // false and the open below decides.
  if (std::filesystem::is_directory(file, ec)) {
    out << "config check: " << file.string() << " is a folder, not a configuration file\n";
    return 2;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out << "config check: cannot read " << file.string() << "\n";
    return 2;
  }
  std::string bytes;
  try {
    // The iterators read straight from the stream's buffer, and a read error there can surface as
    // an exception. Catching it turns the error into status 2 instead of ending the program.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure& e) {
    out << "config check: cannot read " << file.string() << ": " << e.code().message() << "\n";
    return 2;
  }
  ConfigPB::Table table;
  bool parsed = false;
  // Zero bytes are a valid protobuf message with no fields, so an empty file would parse; it is
  // kept at "not parsed" instead. The silencer mutes protobuf's own log lines until the end of
  // this block, leaving the message below as the one explanation.
  if (!bytes.empty()) {
    google::protobuf::LogSilencer silencer;
    parsed = table.ParseFromString(bytes);
  }
  // Parsing alone proves little, as protobuf accepts fields it does not know. At least one filled
  // field of the Table is demanded as well, or a foreign file could go on to be reported as a
  // configuration with many absent rows.
  if (!parsed || !hasAnyRow(table)) {
    out << "config check: " << file.string() << " is not a configuration Table (" << bytes.size() << " bytes)\n";
    return 2;
  }
  const auto problems = checkConfig(table, options);
  for (const auto& problem : problems) out << describeProblem(problem) << "\n";
  // The summary is printed even with 0 problems, and it says when resource paths were left out, so
  // that a result of 0 is not read as covering them.
  out << "config check: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in "
      << file.string() << (options.bCheckResources ? "" : " (resource paths not checked)") << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace cg
