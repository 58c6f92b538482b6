/*
 * Checks how a label measures, wraps, shrinks and redraws its text with a real font. The wrapping
 * and shrinking tests set a label's options and then call layout() by hand, because the sizes they
 * read are results of the last layout pass. The last test runs engine frames instead, so the UI's
 * own pass has to pick up the window scale and the changed text.
 */
#include "UIFixture.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextLabel.h"

namespace cg::test {
namespace {

using platform::TextLabel;

class TextLabels : public UIFixture {
 protected:
  TextLabel* label(const std::string& text, glm::vec2 size, float fontSize = 40.0f) {
    platform::SceneObject* object = root->createChild("Label");
    box(object, {960, 540}, size);
    auto* l = object->addComponent<TextLabel>();
    l->setText(text);
    l->setFontSize(fontSize);
    return l;
  }
  void layout(TextLabel* l) {
    l->layout(ui().textCache(), device(), canvas->scaleFactor(), l->getComponent<platform::RectLayout>()->size(), 1);
  }
};

TEST_F(TextLabels, UsesTheChineseFontFoundThroughFontconfig) {
  EXPECT_NE(platform::FontLibrary::shared().file().find("wqy"), std::string::npos)
      << platform::FontLibrary::shared().file();
}

TEST_F(TextLabels, WrapsAtSpacesAndBetweenChineseCharacters) {
  TextLabel* english = label("Defend the crystal against thirty levels of mobs", {400, 400});
  layout(english);
  // Height of the whole wrapped block, not of one line; it is compared below with the unwrapped
  // height.
  const float lineHeight = english->textSize().y;
  english->setWrap(false);
  layout(english);
  const float oneLine = english->textSize().y;
  EXPECT_GT(english->textSize().x, 400.0f);
  english->setWrap(true);
  layout(english);
  // More than 2.5 single-line heights means the text broke into at least three lines.
  EXPECT_GT(lineHeight, 2.5f * oneLine);
  EXPECT_LE(english->textSize().x, 400.0f);

  TextLabel* chinese = label("保护水晶抵御三十波怪物的进攻并且活下来", {300, 400});
  layout(chinese);
  EXPECT_LE(chinese->textSize().x, 300.0f);
  // oneLine comes from the English label, which shares the default font size of 40.
  EXPECT_GT(chinese->textSize().y, 1.5f * oneLine);
}

TEST_F(TextLabels, ShrinksToFitItsBoxButNotBelowTheMinimum) {
  TextLabel* fits = label("Not enough gold coins", {340, 50}, 48.0f);
  fits->setWrap(false);
  fits->setShrinkToFit(true, 28.0f);
  layout(fits);
  EXPECT_LT(fits->usedFontSize(), 48.0f);
  EXPECT_GE(fits->usedFontSize(), 28.0f);
  EXPECT_LE(fits->textSize().x, 340.0f);

  TextLabel* tooLong = label("This sentence can never fit into such a tiny box", {100, 30}, 48.0f);
  tooLong->setWrap(false);
  tooLong->setShrinkToFit(true, 28.0f);
  layout(tooLong);
  EXPECT_FLOAT_EQ(tooLong->usedFontSize(), 28.0f);
}

TEST_F(TextLabels, TextIsRenderedAtTheWindowScaleAndDrawnAfterAChange) {
  device().setOutputSize({960, 540});  // half scale: 40 canvas units are 20 pixels
  TextLabel* l = label("水晶守卫 Crystal Guard", {1000, 100});
  step();
  // The used size stays in canvas units, so the half scale does not turn 40 into 20.
  EXPECT_FLOAT_EQ(l->usedFontSize(), 40.0f);
  const glm::vec2 before = l->textSize();
  EXPECT_GT(before.x, 0.0f);
  l->setText("水晶守卫 Crystal Guard Crystal Guard");
  step();
  EXPECT_GT(l->textSize().x, before.x);
}

}  // namespace
}  // namespace cg::test
