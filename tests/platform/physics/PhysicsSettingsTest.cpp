/*
 * Checks the layer list and the collision matrix at two levels. The PhysicsLayers tests ask the
 * world of a running engine what its settings say. The PhysicsSettingsParse tests need no engine:
 * they feed small JSON texts, put together by `layersJson`, to a fresh settings object, or load
 * from a Resources without content. Both levels expect a pair to collide the same way in either
 * order.
 */
#include "PhysicsFixture.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/LayerNames.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::PhysicsSettings;

class PhysicsLayers : public PhysicsFixture {};

TEST_F(PhysicsLayers, EveryLayerTheGameNamesExistsAndIsPublishedForTemplates) {
  for (const char* name : {"Default", "Player", "Mob", "Crystal", "Props", "Bullet", "MobBullet", "BallCollider",
                           "Wall", "Trigger", "Drop", "MapProp", "MobMoveCheck", "MobTargetCheck"}) {
    // The world and the shared name table must agree on the number, or an object placed by name
    // through one would be filtered as another layer by the other.
    const int n = world().layer(name);
    EXPECT_GE(n, 0) << name;
    EXPECT_EQ(platform::LayerNames::shared().find(name), n) << name;
  }
  // The numbers the game uses without names.
  EXPECT_EQ(world().layer("MobMoveCheck"), 10);
  EXPECT_EQ(world().layer("MobTargetCheck"), 11);
  EXPECT_EQ(world().layer("Bullet"), 13);
  EXPECT_EQ(world().layer("MobBullet"), 14);
}

// One expected cell of the matrix. Which layer is `a` and which is `b` makes no difference, as the
// test asks in both orders.
struct Pair {
  const char* a;
  const char* b;
  bool collides;
};

TEST_F(PhysicsLayers, TheMatrixLetsEachSideHitWhatItShould) {
  const Pair pairs[] = {
      // actors block each other, the crystal and the walls
      {"Player", "Mob", true},
      {"Mob", "Mob", true},
      {"Mob", "Crystal", true},
      {"Player", "Wall", true},
      // the player's attacks meet mobs, obstacles and crates, never the own side
      {"Bullet", "Mob", true},
      {"Bullet", "Wall", true},
      {"Bullet", "MapProp", true},
      {"Bullet", "Player", false},
      {"Bullet", "Crystal", false},
      {"Bullet", "Props", false},
      // the mobs' attacks meet the player, the crystal and the props, never mobs
      {"MobBullet", "Player", true},
      {"MobBullet", "Crystal", true},
      {"MobBullet", "Props", true},
      {"MobBullet", "Mob", false},
      // sight: walls block it, actors do not (the aim ray must not stop at its own target)
      {"BallCollider", "Wall", true},
      {"BallCollider", "Mob", false},
      {"BallCollider", "Player", false},
      // the mobs' movement probes see their targets and obstacles but not other mobs
      {"MobMoveCheck", "Player", true},
      {"MobMoveCheck", "Crystal", true},
      {"MobMoveCheck", "Props", true},
      {"MobMoveCheck", "Wall", true},
      {"MobMoveCheck", "Mob", false},
      {"MobTargetCheck", "Mob", false},
      // map triggers react to actors only; drops touch nothing
      {"Trigger", "Player", true},
      {"Trigger", "Mob", true},
      {"Trigger", "Wall", false},
      {"Drop", "Player", false},
      {"Drop", "Drop", false},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(world().settings().collides(layer(p.a), layer(p.b)), p.collides) << p.a << " / " << p.b;
    EXPECT_EQ(world().settings().collides(layer(p.b), layer(p.a)), p.collides) << p.b << " / " << p.a;
  }
  // Compares the whole mask, so a layer that no pair above mentions cannot slip in.
  // `collisionMask` gives the layers that the named one collides with, while `maskOf` gives the
  // named layers themselves.
  EXPECT_EQ(world().collisionMask("BallCollider"), bit("BallCollider") | bit("Wall"));
  EXPECT_EQ(world().maskOf({"Player", "Mob"}), bit("Player") | bit("Mob"));
}

TEST_F(PhysicsLayers, UnknownLayerNamesAreLoggedAndAddNothing) {
  // Messages from the engine's start must not satisfy the log check at the end.
  platform::log::clearCaptured();
  EXPECT_EQ(world().collisionMask("NoSuchLayer"), 0);
  // An unknown name does not spoil the rest of the list: the result is Mob's bit alone.
  EXPECT_EQ(world().maskOf({"Mob", "NoSuchLayer"}), bit("Mob"));
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "NoSuchLayer"));
}

// Both arguments are pasted in as they are, quotes and commas included, so a case can pass a wrong
// type or a short list.
std::string layersJson(const std::string& names, const std::string& collisions) {
  return "{\"layers\": [" + names + "], \"collisions\": {" + collisions + "}}";
}
// A, B and C get the numbers 0, 1 and 2; the other entries fill the list up to the 16 that a file
// must have.
const std::string kSixteen = "\"A\",\"B\",\"C\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"";

TEST(PhysicsSettingsParse, APairCollidesWhicheverRowNamesIt) {
  PhysicsSettings s;
  std::string error;
  // Only A's row names B, yet 0/1 and 1/0 both collide. C names itself, so 2/2 collides; A does
  // not, so 0/0 stays false.
  ASSERT_TRUE(s.parse(layersJson(kSixteen, "\"A\": [\"B\"], \"C\": [\"C\"]"), error)) << error;
  EXPECT_TRUE(s.collides(0, 1));
  EXPECT_TRUE(s.collides(1, 0));
  EXPECT_TRUE(s.collides(2, 2));
  EXPECT_FALSE(s.collides(0, 0));
  EXPECT_FALSE(s.collides(0, 2));
  EXPECT_EQ(s.collisionMask(3), 0);  // an unused layer collides with nothing
  EXPECT_EQ(s.findLayer(""), -1);
}

TEST(PhysicsSettingsParse, BadFilesAreRejectedWholeWithTheFieldNamed) {
  // `fragment` only has to occur somewhere in the error, so the words around it may change.
  struct Case {
    std::string json;
    std::string fragment;
  };
  const Case cases[] = {
      {"{ not json", "not valid JSON"},
      {"[]", "expected an object"},
      {layersJson("\"A\"", ""), "exactly 16"},
      {layersJson(kSixteen, "\"A\": [\"Nope\"]"), "\"Nope\""},
      {layersJson(kSixteen, "\"Nope\": []"), "\"Nope\""},
      {layersJson(kSixteen, "\"A\": \"B\""), "expected an array"},
      {layersJson("\"A\",\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"", ""),
       "already used"},
      {"{\"layers\": [], \"collisions\": {}, \"extra\": 1}", "unknown key \"extra\""},
      {"{\"layers\": [" + kSixteen + "]}", "\"collisions\""},
  };
  for (const Case& c : cases) {
    // A new object for each case, so the checks below see the defaults and not what an earlier
    // case left.
    PhysicsSettings s;
    std::string error;
    EXPECT_FALSE(s.parse(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
    // Unchanged: the fallback lets everything collide.
    EXPECT_TRUE(s.collides(0, 5));
    // Several cases have a good layer list and a bad collision table. A parser that stored the
    // names before reading the table would leave "A" here.
    EXPECT_EQ(s.layerName(0), "Default");
  }
}

TEST(PhysicsSettingsParse, AMissingFileIsLoggedAndTheFallbackKept) {
  platform::log::clearCaptured();
  platform::Resources empty;
  PhysicsSettings s;
  // `load` has no error argument, unlike `parse`, so its reason can only be found in the log.
  EXPECT_FALSE(s.load(empty));
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "settings/physics.json"));
  EXPECT_TRUE(s.collides(3, 9));
}

}  // namespace
}  // namespace cg::test
