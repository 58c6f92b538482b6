/*
 * Follows a sprite reference from its text to an atlas, to a rectangle on the atlas page, to the
 * page's pixels and finally into a sprite renderer built from a template. The lookups go through
 * one shared library, so a made-up atlas has to be written with writeAsset before its name is
 * first asked for. Failures are checked twice over, by what the call returns and by what the log
 * captured.
 */
#include "RenderFixture.h"
#include "platform/log/Log.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/scene/TemplateLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <set>

namespace cg::test {
namespace {

using platform::SpriteLibrary;

// The "SpriteAtlas/" prefix is optional, and either a colon or a slash parts the atlas from the
// sprite. Both names must be present, and a further separator is rejected.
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
    // The outputs are compared only on success; what a rejected reference leaves in them is left
    // open.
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
  // 128 pixels at 100 pixels per world unit.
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

TEST_F(RenderFixture, AnAtlasPacksItsSpritesIntoOnePageOfDisjointRectangles) {
  for (const char* name : {"Mobs", "Map", "Effects", "UI", "DemoShapes"}) {
    const auto atlas = SpriteLibrary::shared().atlas(name);
    ASSERT_TRUE(atlas) << name;
    ASSERT_EQ(atlas->pages().size(), 1u) << name;
    const platform::TextureHandle* page = atlas->pages()[0].get();
    const glm::vec2 pageSize(page->size);
    std::vector<std::pair<glm::ivec2, glm::ivec2>> rects;  // distinct rectangles, in pixels
    for (const platform::TexturePiece& piece : page->pieces) {
      // A piece's rectangle leaves out its gutter, so there must be room for one on each side.
      // With a gutter of 2, a 64-pixel image at 2 needs a page at least 68 pixels wide.
      EXPECT_GE(piece.position.x, piece.gutter);
      EXPECT_GE(piece.position.y, piece.gutter);
      EXPECT_LE(piece.position.x + piece.size.x + piece.gutter, page->size.x);
      EXPECT_LE(piece.position.y + piece.size.y + piece.gutter, page->size.y);
      for (const auto& [at, size] : rects) {
        // A gap along one axis is enough to keep two images apart, but it must hold both gutters.
        // With a gutter of 2, an image at 2 that is 64 wide lets its neighbour start at 70 or
        // later.
        const bool apart = piece.position.x + piece.size.x + 2 * piece.gutter <= at.x ||
                           at.x + size.x + 2 * piece.gutter <= piece.position.x ||
                           piece.position.y + piece.size.y + 2 * piece.gutter <= at.y ||
                           at.y + size.y + 2 * piece.gutter <= piece.position.y;
        EXPECT_TRUE(apart) << name << ": two images overlap with their gutters";
      }
      rects.emplace_back(piece.position, piece.size);
    }
    EXPECT_FALSE(rects.empty());
  }
  // Each sprite is its own image's rectangle of the one page; atlases do not share pages.
  const auto mob = SpriteLibrary::shared().sprite("Mobs:hp_back");
  const auto fill = SpriteLibrary::shared().sprite("Mobs:hp_fill_mob");
  const auto gem = SpriteLibrary::shared().sprite("DemoShapes:gem");
  ASSERT_TRUE(mob && fill && gem);
  EXPECT_EQ(mob->texture(), fill->texture());
  EXPECT_NE(mob->texture(), gem->texture());
  // Texture coordinates are fractions of the whole page, so scaling by the page size turns the
  // corner-to-corner span back into the image's own pixels.
  const glm::vec2 span = (gem->uv({1.0f, 1.0f}) - gem->uv({0.0f, 0.0f})) * glm::vec2(gem->texture()->size);
  EXPECT_FLOAT_EQ(span.x, 128.0f);
  EXPECT_FLOAT_EQ(span.y, 128.0f);
}

TEST_F(RenderFixture, APageShowsEachImageAsItsOwnTextureWouldWithItsEdgeRepeatedAround) {
  // Five entries make three pieces: the two gems share one, the stars differ in size and need one
  // each, and the ghost's image does not exist.
  writeAsset("atlases/TestPage.json", R"({ "sprites": {
      "gem": { "file": "demo/gem.svg", "size": [64, 64] },
      "gem_again": { "file": "demo/gem.svg", "size": [64, 64] },
      "star": { "file": "demo/star.svg", "size": [40, 40] },
      "wide_star": { "file": "demo/star.svg", "size": [48, 40] },
      "ghost": { "file": "test/ghost.svg", "size": [16, 16] } } })");
  const auto atlas = SpriteLibrary::shared().atlas("TestPage");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages().size(), 1u);
  const platform::TextureHandle& page = *atlas->pages()[0];
  ASSERT_EQ(page.pieces.size(), 3u) << "the same image at the same size is packed once; a missing one not at all";
  EXPECT_EQ(atlas->sprite("gem")->uv({0.0f, 0.0f}), atlas->sprite("gem_again")->uv({0.0f, 0.0f}));
  EXPECT_TRUE(atlas->sprite("ghost")->missing());

  // The surface belongs to the test, which frees it at the end.
  SDL_Surface* pixels = platform::SdlRenderDevice::rasterisePage(page);
  ASSERT_NE(pixels, nullptr);
  // The reader below takes four bytes per pixel, so the format has to be settled first.
  ASSERT_EQ(pixels->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  const auto at = [](SDL_Surface* s, int x, int y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width times
    // 4.
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  };
  for (const platform::TexturePiece& piece : page.pieces) {
    // The stretched star has no directly loaded twin to compare with, so only the alpha at its
    // middle is checked. Shifting by 24 reads alpha on a little-endian machine, where it is the
    // last byte of the pixel.
    if (piece.size == glm::ivec2(48, 40)) {
      // SDL_image keeps the SVG's square shape (40 x 40); the page stretches it to the sprite.
      EXPECT_NE(at(pixels, piece.position.x + 24, piece.position.y + 20) >> 24, 0u) << "the star's middle is opaque";
      continue;
    }
    SDL_RWops* rw = SDL_RWFromFile(piece.file.c_str(), "rb");
    ASSERT_NE(rw, nullptr) << piece.file;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, piece.size.x, piece.size.y);
    // The SVG loader leaves the stream open, so it is closed here, before the assertion that could
    // leave the test.
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr);
    // Conversion makes a new surface in the page's format, which allows whole pixels to be
    // compared and the raw one to be freed.
    SDL_Surface* own = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Counting gives one failure per image instead of one per pixel.
    int differing = 0;
    for (int y = 0; y < piece.size.y; ++y) {
      for (int x = 0; x < piece.size.x; ++x)
        differing += at(own, x, y) != at(pixels, piece.position.x + x, piece.position.y + y);
    }
    EXPECT_EQ(differing, 0) << piece.file;
    // The gutter repeats the edge: left of the first column, below the last row.
    const glm::ivec2 p = piece.position;
    EXPECT_EQ(at(pixels, p.x - 1, p.y + piece.size.y / 2), at(own, 0, piece.size.y / 2));
    // For the 64 x 64 gem this compares page row p.y + 64, the first below the image, with the
    // image's own row 63.
    EXPECT_EQ(at(pixels, p.x + piece.size.x / 2, p.y + piece.size.y), at(own, piece.size.x / 2, piece.size.y - 1));
    SDL_FreeSurface(own);
  }
  SDL_FreeSurface(pixels);
}

TEST_F(RenderFixture, MissingAtlasSpriteOrImageIsALoggedErrorNamingThePath) {
  // An unknown atlas or sprite name gives null, whereas a known sprite whose image cannot be found
  // gives an object marked missing, as the ghost below shows.
  EXPECT_EQ(SpriteLibrary::shared().sprite("SpriteAtlas/NoSuchAtlas:x"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "atlases/NoSuchAtlas.json"));
  EXPECT_EQ(SpriteLibrary::shared().sprite("DemoShapes:no_such_sprite"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "no_such_sprite"));

  // The first entry names a file that does not exist; the second climbs out of the sprite folder
  // with "..", and is expected to come back missing too.
  writeAsset("atlases/TestBroken.json", R"({ "sprites": {
      "ghost": { "file": "test/ghost.svg", "size": [64, 32] },
      "escape": { "file": "../../etc/passwd", "size": [8, 8] } } })");
  const auto ghost = SpriteLibrary::shared().sprite("TestBroken:ghost");
  ASSERT_TRUE(ghost);
  EXPECT_TRUE(ghost->missing());
  // The size comes from the atlas entry, so it is known even without the image.
  EXPECT_EQ(ghost->pixelSize(), glm::ivec2(64, 32));
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "sprites/test/ghost.svg"));
  EXPECT_TRUE(SpriteLibrary::shared().sprite("TestBroken:escape")->missing());

  // Drawn as nothing, without a crash.
  addCamera();
  // With a camera in place, a count of zero cannot be put down to the lack of one.
  platform::SceneObject* object = scene().createObject("Ghost");
  object->addComponent<platform::SpriteRenderer>()->setSprite(ghost);
  step();
  EXPECT_EQ(renderer().stats().spritesDrawn, 0);
}

TEST_F(RenderFixture, MalformedAtlasFailsWholeAndIsLoggedOnce) {
  // The only entry has a size but no file, and that makes the whole atlas null.
  writeAsset("atlases/TestBad.json", R"({ "sprites": { "a": { "size": [1, 1] } } })");
  EXPECT_EQ(SpriteLibrary::shared().atlas("SpriteAtlas/TestBad"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "needs a \"file\""));
  // The second lookup uses the short name, so an unchanged count also shows that both spellings
  // lead to the same remembered failure.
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
  // The name is the short form with a colon, whichever spelling the template used.
  EXPECT_EQ(renderer->sprite()->name(), "DemoShapes:star");
  EXPECT_EQ(renderer->sortingOrder(), 3);
  // The fourth number of the colour array is its alpha.
  EXPECT_FLOAT_EQ(renderer->color().a, 0.8f);

  // An unresolved reference keeps the template (logged, draws nothing); a malformed one fails it.
  auto missing = templates.buildFromText(R"({ "name": "M", "components": [
      { "type": "SpriteRenderer", "fields": { "sprite": "DemoShapes:nothing" } } ] })",
                                         "test", &error);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->getComponent<platform::SpriteRenderer>()->sprite()->missing());
  // "no reference" has neither a colon nor a slash, so it cannot be split into atlas and sprite,
  // and the build reports this through error.
  EXPECT_FALSE(templates.buildFromText(R"({ "name": "B", "components": [
      { "type": "SpriteRenderer", "fields": { "sprite": "no reference" } } ] })",
                                       "test", &error));
  EXPECT_THAT(error, ::testing::HasSubstr("malformed"));
}

}  // namespace
}  // namespace cg::test
