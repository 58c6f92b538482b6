/*
 * Checks how UIMgr finds, shows, hides and localises screens and looks up sprites. The Screens
 * tests assemble a root by hand and add their screens before createMgr, so that the manager finds
 * them when it is attached. The other tests build the real scene and look at the screens it
 * contains. Many expectations go through the captured log, so a test that counts errors clears the
 * capture first if it has provoked some.
 */
#include "GameFixture.h"
#include "config/ConfigMgr.h"
#include "config/MultiLanguage.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIBevBase.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/UITransition.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::SceneObject;
using platform::TextLabel;
using platform::log::Level;

/// A UI root assembled by hand, so each test chooses its screens.
class Screens : public GameFixture {
 protected:
  // The root is left without a UIMgr: a test adds its screens first and then calls createMgr.
  void SetUp() override {
    GameFixture::SetUp();
    scene().createObject("ConfigMgr")->addComponent<ConfigMgr>();
    m_root = scene().createObject("UIRoot");
    m_root->addComponent<platform::Canvas>();
  }
  // The language is static state that outlives the scene, so a test that switched to English would
  // otherwise change the texts the next one sees.
  void TearDown() override {
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
    GameFixture::TearDown();
  }
  /// An inactive screen, as screens are authored.
  template <typename T = UIBevBase>
  SceneObject* addScreen(const std::string& name) {
    SceneObject* screen = m_root->createChild(name);
    // Deactivated before the component is added, so the component is never attached to an active
    // screen.
    screen->setActive(false);
    screen->addComponent<T>();
    return screen;
  }
  static TextLabel* addLabel(SceneObject& parent, const std::string& name, const std::string& text) {
    SceneObject* object = parent.createChild(name);
    auto* label = object->addComponent<TextLabel>();
    label->setText(text);
    return label;
  }
  UIMgr& createMgr() { return *m_root->addComponent<UIMgr>(); }
  // Reads the table directly by language index, so the expected text does not depend on the
  // current language. An unknown key fails the test and yields an empty string instead of
  // dereferencing null.
  static std::string text(const char* key, int language) {
    const auto* texts = MultiLanguage::Instance().findTexts(key);
    EXPECT_NE(texts, nullptr) << key;
    return texts ? (*texts)[static_cast<std::size_t>(language)] : std::string();
  }

  SceneObject* m_root = nullptr;
};

TEST_F(Screens, ScreensAreFoundByNameWithoutRegardToCase) {
  SceneObject* blessing = addScreen("UIPlayerBlessing");
  SceneObject* battle = addScreen("UIBattle");
  // Differs from the battle screen in case alone, so the two collide. The one added first keeps
  // the name and the clash is logged.
  addScreen("uibattle");
  m_root->createChild("NotAScreen")->setActive(false);
  UIMgr& ui = createMgr();

  EXPECT_EQ(ui.findUI(UIMgr::UI_NAME_PLAYER_BLESSING), blessing->getComponent<UIBevBase>());
  EXPECT_EQ(ui.findUI("uibattle"), battle->getComponent<UIBevBase>());
  EXPECT_EQ(ui.findUI("UIBattle"), battle->getComponent<UIBevBase>());
  EXPECT_TRUE(platform::log::capturedContains(Level::Error, "two screens are named \"uibattle\""));
  EXPECT_TRUE(platform::log::capturedContains(Level::Error, "\"NotAScreen\" has no screen component"));
  EXPECT_EQ(ui.findUI("NotAScreen"), nullptr);

  EXPECT_EQ(ui.showUI("UIBATTLE"), battle->getComponent<UIBevBase>());
  EXPECT_TRUE(battle->activeSelf());
  EXPECT_FALSE(blessing->activeSelf());  // finding does not show
  ui.hideUI("uiBattle");
  EXPECT_FALSE(battle->activeSelf());

  // The duplicate and the child without a component have already logged errors, which would spoil
  // the count of zero below.
  platform::log::clearCaptured();
  EXPECT_EQ(ui.findUI(""), nullptr);
  ui.hideUI("UIShop");
  EXPECT_EQ(platform::log::errorCount(), 0u);  // looking up or hiding an unknown name is no error
  // Showing is stricter than finding or hiding: an unknown name returns null here too, but is also
  // logged as an error.
  EXPECT_EQ(ui.showUI("UIShop"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(Level::Error, "no screen is named \"UIShop\""));
}

TEST_F(GameFixture, AScreenNamedButWithoutAFileIsLoggedWithTheFileLookedFor) {
  buildScene();
  // Logged at info level, not as an error: a named screen may lack its file.
  EXPECT_TRUE(platform::log::capturedContains(Level::Info, "\"UIStore\" has no file screens/UIStore.json"));
  // The file name is the constant's exact spelling.
  EXPECT_NE(UIMgr::Instance()->findUI(UIMgr::UI_NAME_PLAYER_BLESSING), nullptr);
  EXPECT_NE(UIMgr::Instance()->findUI(UIMgr::UI_NAME_BUFF), nullptr);
}

TEST_F(Screens, TheTipIsCreatedWithTheManagerAndStaysHidden) {
  SceneObject* tip = addScreen<UITextTip>("UITextTip");
  addLabel(*tip, "Text", "");
  // The tip's screen is inactive, so adding the component does not yet set the instance. The
  // manager has to do that, and without showing the tip.
  EXPECT_EQ(UITextTip::Instance(), nullptr);
  createMgr();
  EXPECT_EQ(UITextTip::Instance(), tip->getComponent<UITextTip>());
  EXPECT_FALSE(tip->activeSelf());
}

TEST_F(Screens, LabelsAreLocalisedWhenShownAndAgainWhenTheLanguageChanges) {
  // The labels cover separate cases: one directly on the screen, one under an inactive child, one
  // the screen overwrites later, one whose text is no key, and one on a screen that stays hidden
  // through the language change.
  SceneObject* menu = addScreen("UIMenu");
  TextLabel* title = addLabel(*menu, "Title", "UIStartSelect_Title");
  SceneObject* hidden = menu->createChild("Hidden");
  hidden->setActive(false);
  TextLabel* start = addLabel(*hidden, "Start", "UIStartSelect_Start");
  TextLabel* count = addLabel(*menu, "Count", "UIStartSelect_Title");
  TextLabel* plain = addLabel(*menu, "Plain", "no such key {0}");
  SceneObject* never = addScreen("UINeverShown");
  TextLabel* neverTitle = addLabel(*never, "Title", "UIStartSelect_Title");
  UIMgr& ui = createMgr();

  EXPECT_EQ(title->text(), "UIStartSelect_Title");  // nothing before the first show
  ui.showUI("UIMenu");
  EXPECT_EQ(title->text(), text("UIStartSelect_Title", 0));
  EXPECT_EQ(start->text(), text("UIStartSelect_Start", 0));  // inactive labels too
  EXPECT_EQ(plain->text(), "no such key {0}");
  // The original key is kept in a component beside the label, because after the first show the
  // label itself holds translated text that can no longer be looked up.
  ASSERT_NE(hidden->find("Start")->getComponent<UILanguageKeyCache>(), nullptr);
  EXPECT_EQ(hidden->find("Start")->getComponent<UILanguageKeyCache>()->m_key, "UIStartSelect_Start");

  count->setText("123");  // the screen writes its own content over a label
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  // Setting the index does not touch existing labels; this call refills them from their cached
  // keys.
  ui.doLanguageChange();
  EXPECT_EQ(title->text(), text("UIStartSelect_Title", 1));
  EXPECT_EQ(start->text(), text("UIStartSelect_Start", 1));
  EXPECT_EQ(count->text(), text("UIStartSelect_Title", 1));  // back to its key's text
  EXPECT_EQ(neverTitle->text(), "UIStartSelect_Title");      // never shown: no key cache yet

  // Its first show comes after the switch, so the label goes straight from key to English.
  ui.showUI("UINeverShown");
  EXPECT_EQ(neverTitle->text(), text("UIStartSelect_Title", 1));
  ui.hideUI("UIMenu");
  // If the second show cached afresh, it would take the English title for a key and lose the real
  // one.
  ui.showUI("UIMenu");  // a second show keeps the keys it cached the first time
  EXPECT_EQ(title->text(), text("UIStartSelect_Title", 1));
}

TEST_F(Screens, GetSpriteWantsExactlyAnAtlasAndASpriteName) {
  platform::Resources::shared().addRoot(CG_TEST_SOURCE_DIR "/tests/ui/assets");
  // The library is shared between tests, so earlier results are dropped before the new root is
  // searched.
  platform::SpriteLibrary::shared().clearCache();
  UIMgr& ui = createMgr();
  // A valid path has one slash with a name on both sides. Missing, extra or empty parts give null
  // rather than a guess at the nearest sprite.
  for (const char* bad : {"UiTestIcons", "UiTestIcons/coin/extra", "/coin", "UiTestIcons/", "", "a/b/c/d"}) {
    EXPECT_EQ(ui.getSprite(bad), nullptr) << bad;
  }
  const platform::SpriteRef coin = ui.getSprite("UiTestIcons/coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->pixelSize(), glm::ivec2(128, 128));
  // A repeated lookup returns the same sprite reference, not a second copy.
  EXPECT_EQ(ui.getSprite("UiTestIcons/coin"), coin);
  EXPECT_EQ(ui.getSprite("UiTestIcons/crystal")->pixelSize(), glm::ivec2(256, 256));
  EXPECT_EQ(ui.getSprite("UiTestIcons/missing"), nullptr);
}

class GameScreens : public GameFixture {};

TEST_F(GameScreens, TheMainMenuShowsTheLocalisedTitle) {
  buildScene();
  step();
  SceneObject* menu = UIMgr::Instance()->findUIObject("uistartselect");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->activeSelf());
  const auto* title = menu->find("Title")->getComponent<TextLabel>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), MultiLanguage::LC("UIStartSelect_Title"));
  // LC hands back the key itself when it has no text, so the comparison above would also pass on
  // an untranslated title. This line rules that out.
  EXPECT_NE(title->text(), "UIStartSelect_Title");
  EXPECT_EQ(platform::log::errorCount(), 0u);
}

TEST_F(GameScreens, TheTransitionDotsCycleNoFasterThanEveryThreeTenths) {
  buildScene();
  step();
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_TRANSITION);
  auto* transition = static_cast<UITransition*>(UIMgr::Instance()->findUI(UIMgr::UI_NAME_TRANSITION));
  ASSERT_NE(transition, nullptr);
  ASSERT_TRUE(transition->m_textTip);
  std::vector<std::string> seen;
  std::vector<double> when;
  // 150 frames of 0.05 seconds make 7.5 seconds. At 0.3 seconds or a little more per text, that
  // leaves ample room for the nine texts required below.
  for (int frame = 0; frame < 150; ++frame) {
    step(1, 0.05f);
    const std::string& now = transition->m_textTip->text();
    // Records a text only when it differs from the last one, together with the game time at which
    // it was first seen.
    if (seen.empty() || seen.back() != now) {
      seen.push_back(now);
      when.push_back(engine().clock().gameTime());
    }
  }
  // Nine texts are the starting one plus two full rounds of the four-step cycle.
  ASSERT_GE(seen.size(), 9u);
  const char* cycle[] = {"Teleporting.", "Teleporting..", "Teleporting...", "Teleporting"};
  // Entry 0 is whatever the label held at the first frame, so the cycle is matched from entry 1:
  // entries 1 and 5 are both "Teleporting.".
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], cycle[(i - 1) % 4]) << i;
    // The first gap is not measured, because the starting text may have been up before sampling
    // began.
    if (i > 1) {
      EXPECT_GE(when[i] - when[i - 1], 0.3 - 1e-6) << i;
    }
  }
}

TEST_F(GameScreens, PanelsOverAnotherScreenAreOpaque) {
  // The settings over the menu, the revive and settlements over the battle: the screen
  // behind must not show through a panel's text.
  buildScene();
  step();
  for (const std::string_view name : {UIMgr::UI_NAME_SETTING, UIMgr::UI_NAME_REVIVE, UIMgr::UI_NAME_DEAD_SETTLEMENT,
                           UIMgr::UI_NAME_VICTORY_SETTLEMENT, UIMgr::UI_NAME_CODEX}) {
    SceneObject* screen = UIMgr::Instance()->findUIObject(name);
    ASSERT_NE(screen, nullptr) << name;
    SceneObject* panel = screen->find("Panel");
    ASSERT_NE(panel, nullptr) << name;
    const auto* image = panel->getComponent<platform::Image>();
    ASSERT_NE(image, nullptr) << name;
    // Exact comparison is intended: even slightly less than full alpha would let the screen behind
    // show through.
    EXPECT_EQ(image->color().a, 1.0f) << name;
  }
}

}  // namespace
}  // namespace cg::test
