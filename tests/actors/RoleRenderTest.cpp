/*
 * Checks how RoleRender finds an actor's anchor points, such as the HUD position and the gun
 * muzzle, from the kind and object pairs in its template. When an anchor is missing or destroyed,
 * the position falls back to the render object itself. Malformed pair lists must make the whole
 * template fail to load, with a message that names the cause.
 */
#include "GameEngineFixture.h"
#include "actors/RoleBev.h"
#include "actors/RoleRender.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace cg::test {
namespace {

using Pos = RoleRender::PosTypeEnum;
using platform::SceneObject;
using platform::TemplateLibrary;

class RoleRenderTest : public GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    // Templates are built from registered component types, so this has to come before the first
    // instantiate or buildFromText.
    registerActorsRoleComponents(platform::ComponentRegistry::shared());
    platform::Resources::shared().addRoot(CG_TEST_SOURCE_DIR "/tests/actors/assets");
  }
};

TEST_F(RoleRenderTest, AnchorsComeFromTheTemplatePairsAndALaterPairWins) {
  SceneObject* map = scene().createObject("Map");
  // The parent is moved away from the origin so that a local position returned by mistake could
  // not pass as a world position.
  map->transform().setPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  SceneObject* role = TemplateLibrary::shared().instantiate("TestRoles/Role", map, scene());
  ASSERT_NE(role, nullptr);
  auto* render = role->getComponent<RoleBev>()->m_roleRender.get();
  ASSERT_NE(render, nullptr);
  ASSERT_EQ(render->m_listPosInfo.size(), 3u);

  EXPECT_EQ(render->getGameObjByEnum(Pos::HUD_POS), role->find("Render/Hud"));
  EXPECT_EQ(render->getGameObjByEnum(Pos::GUN_MUZZLE), role->find("Render/Muzzle"));
  EXPECT_EQ(render->getGameObjByEnum(Pos::GUN_MUZZLE_EFFECT), nullptr);

  // World positions: map (10, 0) + role (2, 1) + render (0.5, 0) + anchor.
  EXPECT_EQ(render->getPosByEnum(Pos::GUN_MUZZLE), glm::vec2(13.5f, 1.0f));
  EXPECT_EQ(render->getPosByEnum(Pos::GUN_MUZZLE_EFFECT), glm::vec2(12.5f, 1.0f)) << "falls back to the render child";
  EXPECT_EQ(render->getHudPOs(), glm::vec3(12.5f, 2.5f, 0.0f));
  render->playAniByKey("shoot");  // accepted, no effect

  // An anchor destroyed at run time reads as missing, not as a dangling object.
  role->find("Render/Muzzle")->destroy();
  // The frame lets the destruction take effect. After it the lookup gives null, and the position
  // quietly falls back to the render child.
  step();
  EXPECT_EQ(render->getGameObjByEnum(Pos::GUN_MUZZLE), nullptr);
  EXPECT_EQ(render->getPosByEnum(Pos::GUN_MUZZLE), glm::vec2(12.5f, 1.0f));
}

TEST_F(RoleRenderTest, AMissingHudAnchorIsLoggedAndTheRenderObjectUsed) {
  SceneObject* obj = scene().createObject("Bare");
  obj->transform().setPosition(glm::vec3(1.0f, 2.0f, 0.0f));
  auto* render = obj->addComponent<RoleRender>();
  // Earlier messages are dropped so that the error found below must come from this getHudPOs call.
  platform::log::clearCaptured();
  EXPECT_EQ(render->getHudPOs(), glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "\"Bare\" has no HUD_POS anchor"));
}

TEST_F(RoleRenderTest, AnchorListsWithBadEntriesRejectTheTemplate) {
  struct Case {
    const char* list;
    const char* message;
  };
  // Each list has one fault: a kind outside 0 to 3, a missing key, a number in place of a path, a
  // path to no object, and an object in place of the array.
  const Case cases[] = {
      {R"([ { "m_posTypeEnum": 4, "m_posGameObj": "A" } ])", "anchor kind 0..3"},
      {R"([ { "m_posTypeEnum": 1 } ])", "exactly the keys"},
      {R"([ { "m_posTypeEnum": 1, "m_posGameObj": 5 } ])", "relative path"},
      {R"([ { "m_posTypeEnum": 1, "m_posGameObj": "Nowhere" } ])", "names no object"},
      {R"({ "m_posTypeEnum": 1 })", "expected an array"},
  };
  for (const Case& c : cases) {
    // The template has a child named "A", so the path in the first case is valid and only its kind
    // can be the reason for the refusal.
    const std::string json = R"({ "name": "R", "children": [ { "name": "A" } ], "components": [ )"
                             R"({ "type": "RoleRender", "fields": { "m_listPosInfo": )" +
                             std::string(c.list) + " } } ] }";
    std::string error;
    EXPECT_EQ(TemplateLibrary::shared().buildFromText(json, "bad-anchors", &error), nullptr) << c.list;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cg::test
