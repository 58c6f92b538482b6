// The configuration checker on the shipped content and on broken copies of it: each
// fault is reported once with its table, row and field.

#include "ConfigTestSupport.h"
#include "config/ConfigCheck.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace cg::test {
namespace {

using Table = ConfigPB::Table;

class ConfigCheckTest : public ConfigTest {
 protected:
  static std::string dump(const std::vector<ConfigProblem>& problems) {
    std::string text;
    for (const auto& p : problems) text += describeProblem(p) + "\n";
    return text;
  }
  // Table, id and field have to match exactly, quotes within the id included, while the message
  // need only contain the fragment. One match is enough; further problems in the list do not count
  // against it.
  static bool has(const std::vector<ConfigProblem>& problems, std::string_view table, std::string_view id,
                  std::string_view field, std::string_view fragment) {
    for (const auto& p : problems) {
      if (p.table == table && p.id == id && p.field == field && p.message.find(fragment) != std::string::npos)
        return true;
    }
    return false;
  }
  // The pointer leads into the table itself, so a setter called on it changes that table. An
  // unknown id records a failure but still returns the first row, which lets chained calls go on
  // without a null pointer; the rows must therefore not be empty.
  template <typename Rows>
  static auto* byId(Rows* rows, int id) {
    for (auto& row : *rows) {
      if (row.id() == id) return &row;
    }
    ADD_FAILURE() << "no row " << id;
    return &*rows->begin();
  }
  // Deleting shifts the later rows down by one index, so the method returns right after the first
  // match. A missing id fails the test, since the intended fault would then not exist.
  template <typename Rows>
  static void removeId(Rows* rows, int id) {
    for (int i = 0; i < rows->size(); ++i) {
      if (rows->Get(i).id() == id) {
        rows->DeleteSubrange(i, 1);
        return;
      }
    }
    ADD_FAILURE() << "no row " << id;
  }
  std::filesystem::path write(const Table& table, const char* name) {
    const auto file = tempDir() / name;
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete when its path is returned. Binary mode keeps newline bytes in the
    // serialised data unchanged on Windows.
    std::ofstream(file, std::ios::binary) << table.SerializeAsString();
    return file;
  }
};

// This is the baseline for the fault tests, which start from the same table: what they find comes
// from the fault they put in.
TEST_F(ConfigCheckTest, ShippedContentHasNoProblem) {
  const auto problems = checkConfig(shippedTable(), {});
  EXPECT_TRUE(problems.empty()) << dump(problems);
}

struct Fault {
  std::string name;
  // Edits a copy of the shipped table and relies on ids and list positions in it, so a change to
  // the shipped content can require a change here.
  std::function<void(Table&)> apply;
  // The id is the checker's own text for a row, such as "ID 101", "Level 4" or "row 2 (ID 2, hero
  // 1)", because not all tables are keyed by a number.
  std::string table, id, field, fragment;
};

TEST_F(ConfigCheckTest, ReportsEachFaultWithTableRowAndField) {
  const Fault faults[] = {
      {"repeated key", [](Table& t) { *t.add_skillconfig() = t.skillconfig(0); }, "SkillConfig", "ID 101", "ID",
       "repeated key: rows 1 and"},
      {"missing mob attributes", [](Table& t) { byId(t.mutable_mobconfig(), 101)->set_mobattrid(9999); }, "MobConfig",
       "ID 101", "MobAttrID", "no MobAttrConfig row with ID 9999"},
      {"missing mob resources", [](Table& t) { byId(t.mutable_mobconfig(), 101)->set_mobresid(9999); }, "MobConfig",
       "ID 101", "MobResID", "no MobResourcesConfig row with ID 9999"},
      {"missing mob skill", [](Table& t) { byId(t.mutable_mobconfig(), 201)->add_selfskillids(9999); }, "MobConfig",
       "ID 201", "SelfSkillIDs", "no SkillConfig row with ID 9999"},
      {"missing drop item", [](Table& t) { byId(t.mutable_mobconfig(), 201)->add_dropitems(77); }, "MobConfig",
       "ID 201", "DropItems", "no ItemConfig row with ID 77"},
      {"missing skill effect", [](Table& t) { byId(t.mutable_skillconfig(), 101)->add_effects(4242); }, "SkillConfig",
       "ID 101", "Effects", "no SkillEffectConfig row with ID 4242"},
      {"missing bullet", [](Table& t) { byId(t.mutable_skillconfig(), 101)->set_valuecontainer(0, "bullet_id:999"); },
       "SkillConfig", "ID 101", "ValueContainer", "no BulletConfig row with ID 999"},
      {"missing buff of an effect",
       [](Table& t) { byId(t.mutable_skilleffectconfig(), 14)->set_valuecontainer(0, "buff_id:5"); },
       "SkillEffectConfig", "ID 14", "ValueContainer", "no BuffConfig row with ID 5"},
      {"missing split mob",
       [](Table& t) { byId(t.mutable_skillconfig(), 307)->set_valuecontainer(0, "fission_mobary:611@4040"); },
       "SkillConfig", "ID 307", "ValueContainer", "no MobConfig row with ID 4040"},
      {"buff without an effect",
       [](Table& t) { byId(t.mutable_buffconfig(), 11)->set_effecttype(ConfigPB::BUFF_EFFECT_NONE); }, "BuffConfig",
       "ID 11", "EffectType", "is BUFF_EFFECT_NONE"},
      {"control-state buff",
       [](Table& t) { byId(t.mutable_buffconfig(), 11)->set_effecttype(ConfigPB::BUFF_EFFECT_CTRL_STATE); },
       "BuffConfig", "ID 11", "EffectType", "the game ignores such a buff"},
      {"time-limited buff without a hold time",
       [](Table& t) { byId(t.mutable_buffconfig(), 801)->clear_clearvaluecontainer(); }, "BuffConfig", "ID 801",
       "ClearValueContainer", "needs \"hold_time\" above 0"},
      {"loop buff without an interval",
       [](Table& t) { byId(t.mutable_buffconfig(), 91)->set_effectvaluecontainer(3, "effect_interval_time:0"); },
       "BuffConfig", "ID 91", "EffectValueContainer", "\"effect_interval_time\" must be above 0"},
      {"buff on no attribute",
       [](Table& t) { byId(t.mutable_buffconfig(), 21)->set_effectvaluecontainer(1, "attr_type:23"); }, "BuffConfig",
       "ID 21", "EffectValueContainer", "\"attr_type\" 23 is not an attribute"},
      {"buff on no attribute row",
       [](Table& t) { byId(t.mutable_buffconfig(), 21)->set_effectvaluecontainer(0, "attr_level_type:2"); },
       "BuffConfig", "ID 21", "EffectValueContainer", "neither CURR (0) nor MAX (1)"},
      {"fixed buff without its value",
       [](Table& t) { byId(t.mutable_buffconfig(), 21)->mutable_effectvaluecontainer()->RemoveLast(); }, "BuffConfig",
       "ID 21", "EffectValueContainer", "effect_value"},
      {"anger buff without its scale",
       [](Table& t) { byId(t.mutable_buffconfig(), 101)->clear_effectvaluecontainer(); }, "BuffConfig", "ID 101",
       "EffectValueContainer", "effect_value"},
      {"short buff line", [](Table& t) { byId(t.mutable_buffgroupconfig(), 2)->mutable_buffs()->RemoveLast(); },
       "BuffGroupConfig", "ID 2", "Buffs", "has 4 levels; a blessing line needs 5"},
      {"buff line out of order",
       [](Table& t) { byId(t.mutable_buffgroupconfig(), 3)->mutable_buffs()->SwapElements(1, 2); }, "BuffGroupConfig",
       "ID 3", "Buffs", "buff 33 is listed as level 2 but its Level is 3"},
      {"missing portal", [](Table& t) { removeId(t.mutable_portalspawnmobconfig(), 17); }, "PortalSpawnMobConfig",
       "ID 17", "ID", "row is missing"},
      {"two-entry spawn column",
       [](Table& t) { byId(t.mutable_portalspawnmobconfig(), 3)->mutable_mob2()->RemoveLast(); },
       "PortalSpawnMobConfig", "ID 3", "Mob2", "has 2 entries"},
      {"one-entry spawn column", [](Table& t) { byId(t.mutable_portalspawnmobconfig(), 4)->add_mob5(101); },
       "PortalSpawnMobConfig", "ID 4", "Mob5", "has 1 entries"},
      {"crystal level gap",
       [](Table& t) {
         // The gap is reported on the row after it, Level 4, as the range 3..3. Rows are matched
         // on their level, so removeId does not serve here. The size is read again on each pass,
         // which keeps the index in range after a deletion.
         auto* levels = t.mutable_crystallevelconfig();
         for (int i = 0; i < levels->size(); ++i) {
           if (levels->Get(i).level() == 3) levels->DeleteSubrange(i, 1);
         }
       },
       "CryStalLevelConfig", "Level 4", "Level", "levels 3..3 are missing"},
      {"unknown cast type", [](Table& t) { byId(t.mutable_skillconfig(), 101)->set_casttype(9999); }, "SkillConfig",
       "ID 101", "CastType", "unknown cast type 9999"},
      {"missing required parameter",
       [](Table& t) { byId(t.mutable_skillconfig(), 305)->mutable_valuecontainer()->RemoveLast(); }, "SkillConfig",
       "ID 305", "ValueContainer", "MobSkill_Catapult needs parameter \"sprint_speed\""},
      {"parameter that is not a number",
       [](Table& t) { byId(t.mutable_skillconfig(), 301)->set_valuecontainer(0, "collide_range:6O"); }, "SkillConfig",
       "ID 301", "ValueContainer", "\"collide_range\" must be a whole number, not \"6O\""},
      {"unknown parameter key",
       [](Table& t) { byId(t.mutable_skillconfig(), 301)->add_valuecontainer("colide_layer:14"); }, "SkillConfig",
       "ID 301", "ValueContainer", "unknown parameter key \"colide_layer\""},
      {"missing localised key",
       [](Table& t) {
         // Rows of this table are found by their text key. Once the row is gone the report cannot
         // point at it, so its id quotes the key that was looked for.
         auto* rows = t.mutable_multilanguageconfig();
         for (int i = 0; i < rows->size(); ++i) {
           if (rows->Get(i).key() == "Mission failed") rows->DeleteSubrange(i, 1);
         }
       },
       "MultiLanguageConfig", "Key \"Mission failed\"", "Key", "row is missing"},
      {"text with a placeholder the code does not pass",
       [](Table& t) {
         // "{1}" asks for a second argument, but the one argument passed has index 0. The key
         // keeps its own "{0}", so the row is still found and the fault lies in the zh_cn text.
         for (auto& row : *t.mutable_multilanguageconfig()) {
           if (row.key() == "UIBattle Next Level {0}") row.set_zh_cn("第 {1} 关");
         }
       },
       "MultiLanguageConfig", "Key \"UIBattle Next Level {0}\"", "zh_cn", "cannot be formatted with 1 argument(s)"},
      {"missing text of a record", [](Table& t) { byId(t.mutable_playerpropsconfig(), 2)->set_des("Props_Nothing"); },
       "PlayerPropsConfig", "ID 2", "Des", "localisation key \"Props_Nothing\" has no MultiLanguageConfig row"},
      {"missing currency", [](Table& t) { removeId(t.mutable_itemconfig(), 11); }, "ItemConfig", "ID 11", "ID",
       "row is missing"},
      {"missing global key",
       [](Table& t) {
         auto* rows = t.mutable_globalconfig();
         for (int i = 0; i < rows->size(); ++i) {
           if (rows->Get(i).key() == "mob_birth_warning_time") rows->DeleteSubrange(i, 1);
         }
       },
       "GlobalConfig", "Key mob_birth_warning_time", "Key", "row is missing"},
      {"hero levels out of order", [](Table& t) { byId(t.mutable_heroattrconfig(), 2)->set_herolevel(3); },
       "HeroAttrConfig", "row 2 (ID 2, hero 1)", "HeroLevel", "expected 2"},
      {"bad icon", [](Table& t) { byId(t.mutable_heroconfig(), 1)->set_icon("gun_blaster"); }, "HeroConfig", "ID 1",
       "Icon", "must be \"atlas/sprite\""},
  };
  const Table shipped = shippedTable();
  for (const auto& fault : faults) {
    // Names the fault in failure messages, also in those raised inside byId and removeId, which
    // many entries share.
    SCOPED_TRACE(fault.name);
    // A fresh copy per fault keeps faults from adding up, so one cannot hide or cause the report
    // of another.
    Table table = shipped;
    fault.apply(table);
    const auto problems = checkConfig(table, {});
    EXPECT_TRUE(has(problems, fault.table, fault.id, fault.field, fault.fragment)) << dump(problems);
  }
}

TEST_F(ConfigCheckTest, ResourcePathsAreCheckedOnlyWhenSwitchedOn) {
  const Table shipped = shippedTable();
  ConfigCheckOptions options;
  // A lookup that finds nothing makes the check below strict: if the rule ran at all, the shipped
  // paths would be reported.
  options.resourceExists = [](ConfigResourceKind, std::string_view) { return false; };
  EXPECT_TRUE(checkConfig(shipped, options).empty()) << "the rule is off unless bCheckResources is set";

  options.bCheckResources = true;
  const auto problems = checkConfig(shipped, options);
  EXPECT_TRUE(has(problems, "MobResourcesConfig", "ID 101", "PrefabABKey", "template \"Mobs/Chaser\" does not exist"));
  EXPECT_TRUE(has(problems, "HeroConfig", "ID 1", "Resources", "template \"Players/GunBlaster\" does not exist"));
  EXPECT_TRUE(
      has(problems, "SkillConfig", "ID 101", "ValueContainer", "audio clip \"sfx_shoot_blaster\" does not exist"));
  // Icons of every table that has them, against their atlas.
  for (const auto& [table, id, field] :
       {std::tuple{"HeroConfig", "ID 1", "Icon"}, std::tuple{"SkillConfig", "ID 201", "Icon"},
        std::tuple{"PlayerPropsConfig", "ID 1", "Icon"}, std::tuple{"BuffConfig", "ID 11", "Icon"},
        std::tuple{"ItemConfig", "ID 1", "Icon"}, std::tuple{"MobResourcesConfig", "ID 101", "Thumbnail"}}) {
    // Sprite problems name the atlas file, since an icon path consists of atlas and sprite:
    // "Icons/..." leads to atlases/Icons.json.
    EXPECT_TRUE(has(problems, table, id, field, "(atlases/Icons.json) has no sprite"))
        << table << " " << dump(problems);
  }

  std::vector<std::string> asked;
  // Answers yes throughout and notes the template paths. They are copied into strings because a
  // string_view does not own its text.
  options.resourceExists = [&asked](ConfigResourceKind kind, std::string_view path) {
    if (kind == ConfigResourceKind::TEMPLATE) asked.emplace_back(path);
    return true;
  };
  EXPECT_TRUE(checkConfig(shipped, options).empty());
  // A path that was not asked for looks the same as one that exists, so an empty problem list
  // alone does not prove that these two templates were checked.
  EXPECT_NE(std::find(asked.begin(), asked.end(), "Bullets/PlayerBolt"), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "Effect/LightningArc"), asked.end());
}

TEST_F(ConfigCheckTest, ResourcesLookupFindsTemplatesUnderTheTemplateFolder) {
  std::filesystem::create_directories(tempDir() / "templates" / "Mobs");
  std::ofstream(tempDir() / "templates" / "Mobs" / "Chaser.json") << "{}";
  std::filesystem::create_directories(tempDir() / "audio");
  std::ofstream(tempDir() / "audio" / "sfx_sword.ogg") << "x";
  platform::Resources resources;
  resources.addRoot(tempDir());
  // Callers pass a name without folder and ending: "Mobs/Chaser" stands for
  // templates/Mobs/Chaser.json and "sfx_sword" for audio/sfx_sword.ogg below the root.
  const auto exists = resourcesLookup(resources);
  EXPECT_TRUE(exists(ConfigResourceKind::TEMPLATE, "Mobs/Chaser"));
  EXPECT_TRUE(exists(ConfigResourceKind::TEMPLATE, "Mobs\\Chaser"));
  EXPECT_FALSE(exists(ConfigResourceKind::TEMPLATE, "Mobs/Dasher"));
  EXPECT_TRUE(exists(ConfigResourceKind::AUDIO, "sfx_sword"));
  EXPECT_FALSE(exists(ConfigResourceKind::AUDIO, "sfx_none"));
  std::filesystem::create_directories(tempDir() / "atlases");
  // The atlas is written after exists was made and is found all the same, so the lookup does not
  // depend on a file list taken at its creation. The image it names is not there, and the sprite
  // still counts as existing.
  std::ofstream(tempDir() / "atlases" / "Icons.json") << R"({ "sprites": { "gun_blaster": { "file": "x.svg" } } })";
  std::ofstream(tempDir() / "atlases" / "Broken.json") << "{ not json";
  EXPECT_TRUE(exists(ConfigResourceKind::SPRITE, "Icons/gun_blaster"));
  EXPECT_FALSE(exists(ConfigResourceKind::SPRITE, "Icons/gun_none"));
  EXPECT_FALSE(exists(ConfigResourceKind::SPRITE, "NoAtlas/gun_blaster"));
  // An atlas that is not JSON answers false, like an absent atlas or an unknown sprite, and must
  // not throw.
  EXPECT_FALSE(exists(ConfigResourceKind::SPRITE, "Broken/gun_blaster"));
}

// Status 0 means no problems, 1 means problems were found, and 2 means that the file could not be
// checked at all. A calling script can thus tell bad content from a bad path.
TEST_F(ConfigCheckTest, RunConfigCheckReturnsTheExitStatus) {
  std::ostringstream out;
  EXPECT_EQ(runConfigCheck(tempDir() / "missing.bytes", {}, out), 2);
  EXPECT_NE(out.str().find("cannot read"), std::string::npos);

  // Empties the stream; otherwise a search below could match the text of an earlier run.
  out.str("");
  EXPECT_EQ(runConfigCheck(tempDir(), {}, out), 2);  // a folder: a sentence, no exception
  EXPECT_NE(out.str().find("is a folder, not a configuration file"), std::string::npos) << out.str();

  std::ofstream(tempDir() / "garbage.bytes", std::ios::binary) << "\xff\xff\xff";
  out.str("");
  EXPECT_EQ(runConfigCheck(tempDir() / "garbage.bytes", {}, out), 2);
  EXPECT_NE(out.str().find("is not a configuration Table"), std::string::npos);

  out.str("");
  EXPECT_EQ(runConfigCheck(write(shippedTable(), "good.bytes"), {}, out), 0) << out.str();
  EXPECT_NE(out.str().find("0 problems"), std::string::npos);

  // Two faults in different tables show that checking goes on after the first one.
  Table broken = shippedTable();
  byId(broken.mutable_mobconfig(), 302)->set_mobattrid(1);
  byId(broken.mutable_skillconfig(), 302)->set_casttype(7);
  out.str("");
  EXPECT_EQ(runConfigCheck(write(broken, "broken.bytes"), {}, out), 1);
  // The newline in the searched text pins the end of the message: nothing may follow the id 1.
  EXPECT_NE(out.str().find("table MobConfig, ID 302, field MobAttrID: no MobAttrConfig row with ID 1\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("table SkillConfig, ID 302, field CastType: unknown cast type 7"), std::string::npos);
  // The total shows that neither fault brings others with it: the unknown cast type does not also
  // lead to complaints about that skill's parameters.
  EXPECT_NE(out.str().find("2 problems"), std::string::npos);
}

}  // namespace
}  // namespace cg::test
