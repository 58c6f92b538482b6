/*
 * Checks that resource names are reduced to one slash-separated spelling or refused, and that
 * loading searches the roots in the order they were added and remembers what it found.
 */
#include "EngineFixture.h"
#include "platform/resources/ResourcePath.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cg::test {
namespace {

using platform::normalizeResourcePath;

TEST(ResourcePath, BothSlashDirectionsNameTheSameResource) {
  const std::pair<const char*, const char*> same[] = {
      {"Config\\all", "Config/all"},
      {"MapRooms//Crystal/", "MapRooms/Crystal"},
      {"SpriteAtlas\\UI\\Icons", "SpriteAtlas/UI/Icons"},
  };
  for (const auto& [input, canonical] : same) {
    ASSERT_TRUE(normalizeResourcePath(input).has_value()) << input;
    EXPECT_EQ(*normalizeResourcePath(input), canonical);
  }
  EXPECT_EQ(*normalizeResourcePath("Mobs/Slime"), "Mobs/Slime");
  EXPECT_NE(*normalizeResourcePath("mobs/slime"), *normalizeResourcePath("Mobs/Slime"));
}

TEST(ResourcePath, PathsThatWouldLeaveTheAssetFoldersAreRefused) {
  // A dot segment is refused even where it would stay inside the folders: a/.. and a/./b fail just
  // like ../secret.
  for (const char* bad : {"", "/etc/passwd", "\\etc", "../secret", "Mobs/../../x", "C:/x", "a/./b", "..", "a/.."}) {
    EXPECT_FALSE(normalizeResourcePath(bad).has_value()) << bad;
  }
}

TEST(Resources, BytesAreLoadedOnceFromTheFirstRootThatHasThem) {
  TempDir first, second;
  std::filesystem::create_directories(first.path() / "Config");
  std::filesystem::create_directories(second.path() / "Config");
  std::ofstream(first.path() / "Config" / "all.bytes") << "one";
  std::ofstream(second.path() / "Config" / "all.bytes") << "two";
  platform::Resources resources;
  resources.addRoot(first.path());
  resources.addRoot(second.path());
  auto bytes = resources.loadBytes("Config\\all");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "one");
  // With the first file gone, a fresh search would find "two" in the second root. Getting the same
  // pointer back, under the other slash spelling, shows that the cache answers and that both
  // spellings share one entry.
  std::filesystem::remove(first.path() / "Config" / "all.bytes");
  EXPECT_EQ(resources.loadBytes("Config/all"), bytes) << "cached";
  EXPECT_EQ(resources.loadBytes("Config/none"), nullptr);
}

}  // namespace
}  // namespace cg::test
