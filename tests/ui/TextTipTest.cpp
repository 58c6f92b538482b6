/*
 * Checks the pop-up tip in the real scene: its text, its fade and when it hides. The fixture
 * builds the scene, runs one frame and keeps the tip's instance; the tests then call showTextTip,
 * advance time in steps of 0.05 seconds and read the label's alpha.
 */
#include "GameFixture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

class TextTip : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    buildScene();
    step();
    ASSERT_NE(UITextTip::Instance(), nullptr);
    m_tip = UITextTip::Instance();
    ASSERT_TRUE(m_tip->m_text);
  }
  bool shown() const { return m_tip->gameObject().activeSelf(); }
  float alpha() const { return m_tip->m_text->color().a; }
  const std::string& text() const { return m_tip->m_text->text(); }

  UITextTip* m_tip = nullptr;
};

TEST_F(TextTip, ATipIsReadyAtStartUpAndHidden) {
  EXPECT_FALSE(shown());
  EXPECT_EQ(UIMgr::Instance()->findUI(UIMgr::UI_NAME_TEXT_TIP), m_tip);
}

TEST_F(TextTip, ATipFadesOutOverOneAndAHalfSecondsThenHides) {
  m_tip->showTextTip("Not enough gold coins", 2.5f);
  EXPECT_TRUE(shown());
  EXPECT_EQ(text(), "Not enough gold coins");
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  stepSeconds(0.75, 0.05f);
  EXPECT_TRUE(shown());
  // Half of the 1.5-second fade has passed, so alpha is near 0.5; the tolerance absorbs about one
  // frame.
  EXPECT_NEAR(alpha(), 0.5f, 0.05f);
  // 0.75 plus 0.7 is 1.45 seconds, just before the end; the next 0.15 crosses it.
  stepSeconds(0.7, 0.05f);
  EXPECT_TRUE(shown());  // showTime does not stretch the fade
  stepSeconds(0.15, 0.05f);
  EXPECT_FALSE(shown());
}

TEST_F(TextTip, ANewTipReplacesTheOldOneAndTheOldFadeNeverHidesIt) {
  m_tip->showTextTip("first", 1.0f);
  stepSeconds(1.0, 0.05f);
  EXPECT_LT(alpha(), 0.5f);
  m_tip->showTextTip("second", 1.0f);
  EXPECT_EQ(text(), "second");
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  // 1.75 seconds after the first tip, but 0.75 into the second, whose alpha should be about half.
  stepSeconds(0.75, 0.05f);  // past the moment the first tip would have ended
  EXPECT_TRUE(shown());
  EXPECT_EQ(text(), "second");
  EXPECT_GT(alpha(), 0.4f);
  stepSeconds(0.85, 0.05f);
  EXPECT_FALSE(shown());
}

TEST_F(TextTip, TheFadeRunsOnRealTimeDuringSlowMotion) {
  engine().clock().setTimeScale(0.1f);
  m_tip->showTextTip("Mission failed", 1.5f);
  // At a scale of 0.1 these 1.6 seconds advance game time by just 0.16, so a fade on game time
  // would still be visible.
  stepSeconds(1.6, 0.05f);
  EXPECT_FALSE(shown());
  engine().clock().setTimeScale(1.0f);
}

}  // namespace
}  // namespace cg::test
