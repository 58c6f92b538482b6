#include "RenderFixture.h"
#include "platform/log/Log.h"
#include "platform/scene/TemplateLibrary.h"

#include <gmock/gmock.h>

namespace cg::test {
namespace {

using platform::SpriteLibrary;

TEST(SpriteReference, AcceptsTheThreeFormsAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
    const char* atlas;
    const char* sprite;
  };
  const Case cases[] = {
      {"SpriteAtlas/Mobs:slime", true, "Mobs", "slime"},
      {"Mobs:slime", true, "Mobs", "slime"},
      {"Mobs/slime", true, "Mobs", "slime"},
      {"SpriteAtlas/Mobs/slime", true, "Mobs", "slime"},
      {"Mobs", false, "", ""},
      {"Mobs/slime/extra", false, "", ""},
      {"Mobs:", false, "", ""},
      {":slime", false, "", ""},
      {"Mobs:a:b", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string atlas, sprite;
    EXPECT_EQ(SpriteLibrary::parseReference(c.text, atlas, sprite), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(atlas, c.atlas) << c.text;
      EXPECT_EQ(sprite, c.sprite) << c.text;
    }
  }
}

TEST_F(RenderFixture, AtlasSpritesKnowTheirPixelSizeAndPivotWithoutATexture) {
  const auto gem = SpriteLibrary::shared().sprite("SpriteAtlas/DemoShapes:gem");
  ASSERT_TRUE(gem);
  EXPECT_EQ(gem->pixelSize(), glm::ivec2(128, 128));
  EXPECT_EQ(gem->pivot(), glm::vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(gem->worldSize().x, 1.28f);
  EXPECT_FALSE(gem->missing());
  EXPECT_EQ(gem->texture()->native, nullptr);  // headless: metadata only

  const auto arrow = SpriteLibrary::shared().sprite("DemoShapes/arrow");
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->pixelSize(), glm::ivec2(160, 96));
  EXPECT_EQ(arrow->pivot(), glm::vec2(0.0f, 0.5f));
  // Loaded once: the same sprite object for every lookup.
  EXPECT_EQ(SpriteLibrary::shared().sprite("SpriteAtlas/DemoShapes:arrow"), arrow);
}

TEST_F(RenderFixture, MissingAtlasSpriteOrImageIsALoggedErrorNamingThePath) {
  EXPECT_EQ(SpriteLibrary::shared().sprite("SpriteAtlas/NoSuchAtlas:x"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "atlases/NoSuchAtlas.json"));
  EXPECT_EQ(SpriteLibrary::shared().sprite("DemoShapes:no_such_sprite"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "no_such_sprite"));

  writeAsset("atlases/TestBroken.json", R"({ "sprites": {
      "ghost": { "file": "test/ghost.svg", "size": [64, 32] },
      "escape": { "file": "../../etc/passwd", "size": [8, 8] } } })");
  const auto ghost = SpriteLibrary::shared().sprite("TestBroken:ghost");
  ASSERT_TRUE(ghost);
  EXPECT_TRUE(ghost->missing());
  EXPECT_EQ(ghost->pixelSize(), glm::ivec2(64, 32));
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "sprites/test/ghost.svg"));
  EXPECT_TRUE(SpriteLibrary::shared().sprite("TestBroken:escape")->missing());

  // Drawn as nothing, without a crash.
  addCamera();
  platform::SceneObject* object = scene().createObject("Ghost");
  object->addComponent<platform::SpriteRenderer>()->setSprite(ghost);
  step();
  EXPECT_EQ(renderer().stats().spritesDrawn, 0);
}

TEST_F(RenderFixture, MalformedAtlasFailsWholeAndIsLoggedOnce) {
  writeAsset("atlases/TestBad.json", R"({ "sprites": { "a": { "size": [1, 1] } } })");
  EXPECT_EQ(SpriteLibrary::shared().atlas("SpriteAtlas/TestBad"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "needs a \"file\""));
  const auto errors = platform::log::errorCount();
  EXPECT_EQ(SpriteLibrary::shared().atlas("TestBad"), nullptr);
  EXPECT_EQ(platform::log::errorCount(), errors);
}

TEST_F(RenderFixture, TemplateSpriteFieldsResolveThroughTheLibrary) {
  auto& templates = platform::TemplateLibrary::shared();
  std::string error;
  auto tree = templates.buildFromText(R"({ "name": "Shape", "components": [
      { "type": "SpriteRenderer", "fields": { "sprite": "SpriteAtlas/DemoShapes:star", "sortingOrder": 3,
                                                 "color": [1, 0.5, 0.5, 0.8] } } ] })",
                                      "test", &error);
  ASSERT_TRUE(tree) << error;
  auto* renderer = tree->getComponent<platform::SpriteRenderer>();
  ASSERT_TRUE(renderer && renderer->sprite());
  EXPECT_EQ(renderer->sprite()->name(), "DemoShapes:star");
  EXPECT_EQ(renderer->sortingOrder(), 3);
  EXPECT_FLOAT_EQ(renderer->color().a, 0.8f);

  // An unresolved reference keeps the template (logged, draws nothing); a malformed one fails it.
  auto missing = templates.buildFromText(R"({ "name": "M", "components": [
      { "type": "SpriteRenderer", "fields": { "sprite": "DemoShapes:nothing" } } ] })",
                                         "test", &error);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->getComponent<platform::SpriteRenderer>()->sprite()->missing());
  EXPECT_FALSE(templates.buildFromText(R"({ "name": "B", "components": [
      { "type": "SpriteRenderer", "fields": { "sprite": "no reference" } } ] })",
                                       "test", &error));
  EXPECT_THAT(error, ::testing::HasSubstr("malformed"));
}

}  // namespace
}  // namespace cg::test
