/*
 * Builds scene objects from JSON templates and checks both the finished trees and the refusals.
 * The fixture adds the test assets as a resource root and registers TestProbe, so that field names
 * in JSON map to its members. Building sets the fields before the create hook runs, and that hook
 * waits while a node is inactive in the hierarchy. Bad input is fed as text through buildFromText,
 * which must return null, describe the fault and leave the scene as it was. A static creation
 * counter, reset for each test, shows which hooks ran.
 */
#include "EngineFixture.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TemplateLibrary.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TemplateLibrary;

// A component with a member for each kind of field the tests use. Its create hook copies the speed
// it sees, so a build that ran the hook before setting fields would leave 0 in m_speedAtCreate,
// and one that never ran it would leave -1.
struct TestProbe : platform::Component {
  static inline int s_created = 0;
  float m_speed = 0.0f;
  int m_count = 0;
  bool m_flag = false;
  std::string m_label;
  glm::vec3 m_offset{0.0f};
  Ref<SceneObject> m_hud;
  Ref<TestProbe> m_leafProbe;
  Ref<SceneObject> m_self;
  std::vector<Ref<SceneObject>> m_markers;
  float m_speedAtCreate = -1.0f;
  void onCreate() override {
    ++s_created;
    m_speedAtCreate = m_speed;
  }
};

class Templates : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::Resources::shared().addRoot(CG_TEST_SOURCE_DIR "/tests/platform/scene/assets");
    platform::ComponentRegistry::shared()
        .add<TestProbe>("TestProbe")
        .field("speed", &TestProbe::m_speed)
        .field("count", &TestProbe::m_count)
        .field("flag", &TestProbe::m_flag)
        .field("label", &TestProbe::m_label)
        .field("offset", &TestProbe::m_offset)
        .field("hud", &TestProbe::m_hud)
        .field("leafProbe", &TestProbe::m_leafProbe)
        .field("self", &TestProbe::m_self)
        .field("markers", &TestProbe::m_markers);
    // The counter is static and outlives a test, so each one must start again from zero.
    TestProbe::s_created = 0;
  }
  TemplateLibrary& library() { return TemplateLibrary::shared(); }
};

TEST_F(Templates, NestedChildrenTransformsFieldsAndReferencesComeOutRight) {
  SceneObject* parent = scene().createObject("Map");
  SceneObject* tree = library().instantiate("Test\\Tree", parent, scene());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->name(), "Tree");
  EXPECT_EQ(tree->parent(), parent);
  EXPECT_FLOAT_EQ(tree->transform().localPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(tree->transform().localPosition().y, 2.0f);

  auto* probe = tree->getComponent<TestProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_FLOAT_EQ(probe->m_speedAtCreate, 4.0f) << "fields must be set before the creation step";
  EXPECT_EQ(probe->m_count, 3);
  EXPECT_TRUE(probe->m_flag);
  EXPECT_FLOAT_EQ(probe->m_offset.z, 1.0f);

  SceneObject* hud = tree->find("Render/HUD_POS");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(probe->m_hud.get(), hud);
  EXPECT_EQ(probe->m_self.get(), tree);
  EXPECT_FLOAT_EQ(tree->find("Render")->transform().localScale().x, -1.0f);

  // The nested template keeps its own fields and layer; the outer node overrides placement.
  SceneObject* leaf = tree->find("Branch/Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->layer(), 4);
  EXPECT_FLOAT_EQ(leaf->transform().localPosition().x, 3.0f);
  // The reference crosses into the nested template and resolves to the component on the leaf, not
  // to its object.
  EXPECT_EQ(probe->m_leafProbe.get(), leaf->getComponent<TestProbe>());
  EXPECT_EQ(leaf->getComponent<TestProbe>()->m_label, "leaf");
  ASSERT_EQ(probe->m_markers.size(), 3u);
  EXPECT_EQ(probe->m_markers[2].get(), hud);

  // The inactive branch is not created until it is activated.
  EXPECT_EQ(TestProbe::s_created, 1);
  EXPECT_FALSE(leaf->activeInHierarchy());
  tree->find("Branch")->setActive(true);
  EXPECT_EQ(TestProbe::s_created, 2);
}

TEST_F(Templates, TwoInstancesAreIndependentClones) {
  SceneObject* a = library().instantiate("Test/Tree", nullptr, scene());
  SceneObject* b = library().instantiate("Test/Tree", nullptr, scene());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // References are resolved inside the clone: b's m_hud must point into b, not into the instance
  // built first.
  EXPECT_EQ(b->getComponent<TestProbe>()->m_hud.get(), b->find("Render/HUD_POS"));
}

struct BadTemplate {
  const char* name;
  const char* json;
  const char* expectedFragment;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadTemplate. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadTemplate& bad, std::ostream* os) { *os << bad.name; }

class BadTemplates : public Templates, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplates, AreRejectedWholeWithAnErrorNamingTheSourceAndField) {
  const BadTemplate& bad = GetParam();
  const std::size_t rootsBefore = scene().rootCount();
  std::string error;
  auto tree = library().buildFromText(bad.json, "Bad/Sample", &error);
  EXPECT_EQ(tree, nullptr);
  EXPECT_NE(error.find("\"Bad/Sample\""), std::string::npos) << error;
  EXPECT_NE(error.find(bad.expectedFragment), std::string::npos) << error;
  // A fault found deep in the tree must leave nothing behind: no new root, and no create hook run
  // for nodes that come before it.
  EXPECT_EQ(scene().rootCount(), rootsBefore);
  EXPECT_EQ(TestProbe::s_created, 0);
}

// Each fragment shows what the message must pin down. In BadChildDeepDown the path names the outer
// child, "A", and gives only an index for the unnamed inner one; the value 1 is refused for a flag
// instead of being read as true. SelfNesting is caught by a depth limit. The last argument turns
// the case name into the test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplates,
    ::testing::Values(
        BadTemplate{"MalformedJson", R"({"name": "x", )", "malformed JSON"},
        BadTemplate{"NumberTooLargeForADouble", R"({"position": [1e3333444444444444444444, 0]})", "malformed JSON"},
        BadTemplate{"UnknownType", R"({"components": [{"type": "NoSuchThing"}]})",
                    "unknown component type \"NoSuchThing\""},
        BadTemplate{"WrongFieldType", R"({"components": [{"type": "TestProbe", "fields": {"count": "three"}}]})",
                    "field \"count\": expected a whole number"},
        BadTemplate{"UnknownField", R"({"components": [{"type": "TestProbe", "fields": {"sped": 1}}]})",
                    "unknown field \"sped\""},
        BadTemplate{"UnknownKey", R"({"posiiton": [1, 2]})", "unknown key \"posiiton\""},
        BadTemplate{
            "MissingReference",
            R"({"components": [{"type": "TestProbe", "fields": {"hud": "Nowhere"}}], "children": [{"name": "A"}]})",
            "reference \"Nowhere\""},
        BadTemplate{
            "ReferenceOfWrongKind",
            R"({"components": [{"type": "TestProbe", "fields": {"leafProbe": "A"}}], "children": [{"name": "A"}]})",
            "no component of the referenced type"},
        BadTemplate{"LayerOutOfRange", R"({"children": [{"name": "A", "layer": 16}]})", "children[0] \"A\": \"layer\""},
        BadTemplate{
            "BadChildDeepDown",
            R"({"children": [{"name": "A", "children": [{"components": [{"type": "TestProbe", "fields": {"flag": 1}}]}]}]})",
            "children[0] \"A\".children[0].components[0] (TestProbe): field \"flag\""},
        BadTemplate{"SelfNesting", R"({"children": [{"template": "Test/SelfNest"}]})", "nested templates deeper"},
        BadTemplate{"MissingNested", R"({"children": [{"template": "Test/NoSuchTemplate"}]})",
                    "\"Test/NoSuchTemplate\" not found"}),
    [](const ::testing::TestParamInfo<BadTemplate>& info) { return std::string(info.param.name); });

TEST_F(Templates, MissingTemplateIsALoggedErrorNamingThePath) {
  EXPECT_EQ(library().instantiate("Test/Missing", nullptr, scene()), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "\"Test/Missing\" not found"));
}

}  // namespace
}  // namespace cg::test
