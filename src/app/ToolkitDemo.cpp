/*
 * Builds a fixed scene in code: world sprites under a camera, and a UI root carrying the canvas
 * and the ToolkitDemo component. build() hands that component references to the labels and the
 * image that change later; the button and slider listeners update their labels on input, while the
 * frame tick drives the filling bar and the status line. The spinners turn on their own, each from
 * its own tick.
 */
#include "app/ToolkitDemo.h"

#include "platform/render/AnimationPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"

#include <cmath>
#include <string>

namespace cg::app {

using namespace cg::platform;

namespace {

const glm::vec4 kPanel{0.09f, 0.14f, 0.20f, 0.88f};
const glm::vec4 kTeal{0.15f, 0.72f, 0.70f, 1.0f};
const glm::vec4 kCyan{0.50f, 0.95f, 0.92f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kTrack{0.20f, 0.27f, 0.35f, 1.0f};

// Places a box of fixed size: both anchors are the same point of the parent, and the pivot is that
// point of the box itself. With anchor (0.5, 1) and position (0, -40), the middle of the box's top
// edge sits 40 units below the parent's.
RectLayout* box(SceneObject* object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto* layout = object->addComponent<RectLayout>();
  layout->setAnchors(anchor, anchor);
  layout->setPivot(anchor);
  layout->setAnchoredPosition(position);
  layout->setSizeDelta(size);
  return layout;
}

// Anchors at both corners with a zero size delta keep the object as large as its parent, whatever
// size that has.
RectLayout* stretch(SceneObject* object) {
  auto* layout = object->addComponent<RectLayout>();
  layout->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  layout->setSizeDelta({0.0f, 0.0f});
  return layout;
}

Image* panel(SceneObject* object, const glm::vec4& color, float radius) {
  auto* image = object->addComponent<Image>();
  image->setColor(color);
  image->setCornerRadius(radius);
  return image;
}

TextLabel* label(SceneObject* object, std::string text, float size, TextAlign align = TextAlign::CENTER) {
  auto* label = object->addComponent<TextLabel>();
  label->setText(std::move(text));
  label->setFontSize(size);
  label->setAlignment(align);
  label->setColor(kWhite);
  return label;
}

SceneObject* sprite(SceneObject* parent, const char* name, const char* reference, glm::vec2 position, float scale,
                    int order) {
  SceneObject* object = parent->createChild(name);
  object->transform().setLocalPosition(position);
  object->transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
  auto* renderer = object->addComponent<SpriteRenderer>();
  renderer->setSprite(SpriteLibrary::shared().sprite(reference));
  renderer->setSortingOrder(order);
  return object;
}

}  // namespace

// fmod keeps the angle within one turn: 350 degrees plus 40 per second for half a second gives
// 370, set as 10. A negative speed turns the other way.
void DemoSpinner::onFrameTick(float deltaTime) {
  glm::vec3 euler = transform().localEulerAngles();
  euler.z = std::fmod(euler.z + m_degreesPerSecond * deltaTime, 360.0f);
  transform().setLocalEulerAngles(euler);
}

SceneObject* ToolkitDemo::build(Scene& scene, std::function<std::string()> status) {
  // The world: a camera and a few shapes, some turning, one mirrored, one animated.
  SceneObject* cameraObject = scene.createObject("DemoCamera");
  cameraObject->addComponent<Camera>();
  SceneObject* world = scene.createObject("DemoWorld");
  world->transform().setLocalPosition(glm::vec2(0.0f, 0.3f));
  const struct {
    const char* name;
    const char* sprite;
    glm::vec2 position;
    float scale;
    float speed;
  } shapes[] = {
      {"Gem", "SpriteAtlas/DemoShapes:gem", {-6.0f, 1.0f}, 1.6f, 40.0f},
      {"Star", "SpriteAtlas/DemoShapes:star", {-2.4f, 1.2f}, 1.2f, -90.0f},
      {"Hexagon", "SpriteAtlas/DemoShapes:hexagon", {2.4f, 1.2f}, 1.3f, 60.0f},
      {"Arrow", "SpriteAtlas/DemoShapes:arrow", {5.4f, 1.0f}, 1.2f, 120.0f},
  };
  // Counts up per shape, so later ones get a higher sorting order: gem 0, star 1, hexagon 2, arrow
  // 3.
  int order = 0;
  for (const auto& shape : shapes) {
    SceneObject* object = sprite(world, shape.name, shape.sprite, shape.position, shape.scale, order++);
    object->addComponent<DemoSpinner>()->m_degreesPerSecond = shape.speed;
  }
  // Mirrored by a negative scale: the same arrow pointing the other way.
  SceneObject* mirrored = sprite(world, "ArrowMirrored", "SpriteAtlas/DemoShapes:arrow", {4.2f, -1.3f}, 1.0f, 0);
  // Replaces the scale that sprite() has just set, so it has to come after that call.
  mirrored->transform().setLocalScale(glm::vec3(-1.0f, 1.0f, 1.0f));
  SceneObject* pulse = sprite(world, "Pulse", "SpriteAtlas/DemoShapes:pulse_0", {-4.2f, -1.3f}, 1.4f, 5);
  auto* animation = pulse->addComponent<AnimationPlayer>();
  AnimationState state;
  state.name = "pulse";
  state.rate = 6.0f;
  for (const char* frame :
       {"SpriteAtlas/DemoShapes:pulse_0", "SpriteAtlas/DemoShapes:pulse_1", "SpriteAtlas/DemoShapes:pulse_2"}) {
    state.frames.push_back(SpriteLibrary::shared().sprite(frame));
  }
  // Added before play(), which refers to the state by its name.
  animation->addState(std::move(state));
  animation->play("pulse");

  // The UI: one root with the canvas, one screen under it.
  SceneObject* root = scene.createObject("UI");
  root->addComponent<Canvas>();
  auto* demo = root->addComponent<ToolkitDemo>();
  // May be empty; the tick then leaves the status label blank.
  demo->m_status = std::move(status);
  SceneObject* screen = root->createChild("UIDemo");
  stretch(screen);

  SceneObject* title = screen->createChild("Title");
  box(title, {0.5f, 1.0f}, {0.0f, -40.0f}, {1100.0f, 190.0f});
  panel(title, kPanel, 36.0f);
  SceneObject* titleText = title->createChild("Text");
  box(titleText, {0.5f, 1.0f}, {0.0f, -18.0f}, {1040.0f, 100.0f});
  label(titleText, "水晶守卫 Crystal Guard", 76.0f)->setColor(kCyan);
  SceneObject* subtitle = title->createChild("Subtitle");
  box(subtitle, {0.5f, 0.0f}, {0.0f, 16.0f}, {1040.0f, 56.0f});
  label(subtitle, "界面演示 · Toolkit demo", 36.0f);

  SceneObject* icon = screen->createChild("Icon");
  box(icon, {0.0f, 1.0f}, {48.0f, -40.0f}, {190.0f, 190.0f});
  auto* iconImage = icon->addComponent<Image>();
  iconImage->setSprite(SpriteLibrary::shared().sprite("Demo/icon_crystal"));
  iconImage->setPreserveAspect(true);

  // Bottom panel: button, slider, filling bar.
  SceneObject* controls = screen->createChild("Controls");
  box(controls, {0.5f, 0.0f}, {0.0f, 40.0f}, {1720.0f, 300.0f});
  panel(controls, kPanel, 36.0f);

  SceneObject* button = controls->createChild("Button");
  box(button, {0.0f, 0.5f}, {60.0f, 20.0f}, {380.0f, 140.0f});
  panel(button, kTeal, 28.0f);
  // The listener reaches the component by raw pointer, and its token is stored in that same
  // component. The label is looked up through its Ref and checked at each click, while the count
  // goes up either way.
  demo->m_clickToken = button->addComponent<Button>()->addClickListener([demo] {
    ++demo->m_clicks;
    if (auto* text = demo->m_clickLabel.get()) text->setText("点击次数 Clicks: " + std::to_string(demo->m_clicks));
  });
  SceneObject* buttonText = button->createChild("Text");
  stretch(buttonText);
  label(buttonText, "点击 Click", 44.0f);
  SceneObject* clickText = controls->createChild("Clicks");
  box(clickText, {0.0f, 0.0f}, {60.0f, 24.0f}, {380.0f, 50.0f});
  demo->m_clickLabel = label(clickText, "点击次数 Clicks: 0", 32.0f);

  SceneObject* slider = controls->createChild("Slider");
  box(slider, {0.5f, 0.5f}, {0.0f, 30.0f}, {480.0f, 48.0f});
  panel(slider, kTrack, 24.0f);
  SceneObject* fill = slider->createChild("Fill");
  // The fill's right anchor starts at half the track's width, matching the first value of 0.5; the
  // slider is given this layout as its fill rect below.
  auto* fillLayout = fill->addComponent<RectLayout>();
  fillLayout->setAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
  fillLayout->setSizeDelta({0.0f, 0.0f});
  // The fill lies over the track as its child, so it is left out of raycasts and is not itself
  // hit.
  panel(fill, kCyan, 24.0f)->setRaycastTarget(false);
  auto* sliderWidget = slider->addComponent<Slider>();
  demo->m_slider = sliderWidget;
  SceneObject* sliderText = controls->createChild("SliderText");
  box(sliderText, {0.5f, 0.0f}, {0.0f, 24.0f}, {480.0f, 50.0f});
  demo->m_sliderLabel = label(sliderText, "", 32.0f);
  demo->m_sliderToken = sliderWidget->addValueListener([demo](float value) {
    if (auto* text = demo->m_sliderLabel.get()) {
      // Rounded, not cut off: 0.756 shows as 76%, where a bare cast would give 75%.
      text->setText("音量 Volume " + std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%");
    }
  });
  sliderWidget->setFillRect(fillLayout);
  // Comes after the listener and the fill rect are in place, since the label's text is written
  // nowhere but in the listener.
  sliderWidget->setValue(0.5f);

  SceneObject* bar = controls->createChild("FillBar");
  box(bar, {1.0f, 0.5f}, {-60.0f, 30.0f}, {480.0f, 48.0f});
  panel(bar, kTrack, 24.0f);
  SceneObject* barFill = bar->createChild("Fill");
  stretch(barFill);
  demo->m_fillImage = panel(barFill, {1.0f, 0.79f, 0.24f, 1.0f}, 24.0f);
  SceneObject* barText = controls->createChild("FillText");
  box(barText, {1.0f, 0.0f}, {-60.0f, 24.0f}, {480.0f, 50.0f});
  label(barText, "充能 Charging", 32.0f);

  SceneObject* statusText = screen->createChild("Status");
  box(statusText, {0.5f, 0.0f}, {0.0f, 350.0f}, {1660.0f, 44.0f});
  demo->m_statusLabel = label(statusText, "", 30.0f, TextAlign::LEFT);
  return root;
}

void ToolkitDemo::onFrameTick(float deltaTime) {
  m_fillTime = std::fmod(m_fillTime + deltaTime, 3.0f);
  // The loop lasts 3 seconds, but the amount reaches 1 after 2.5: at 1.25 s it is 0.5, and in the
  // last half second the value passed goes on to just under 1.2.
  if (Image* image = m_fillImage.get()) image->setFillAmount(m_fillTime / 2.5f);
  // Asked again on each tick, so the line follows changes; whatever the callback captures has to
  // live as long as this component ticks.
  if (m_status) {
    if (TextLabel* text = m_statusLabel.get()) text->setText(m_status());
  }
}

}  // namespace cg::app
