#pragma once
// The real engine, headless, with a UI root carrying a canvas, and helpers that build
// widgets the way screen templates do.

#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UISystem.h"

namespace cg::test {

class UIFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    root = scene().createObject("UI");
    canvas = root->addComponent<platform::Canvas>();
  }

  platform::HeadlessRenderDevice& device() {
    return static_cast<platform::HeadlessRenderDevice&>(platform::Renderer::current()->device());
  }
  platform::Input& input() { return *platform::Input::current(); }
  platform::UISystem& ui() { return *platform::UISystem::current(); }

  /// A box of `size` with its centre at `centre`, in canvas units of the parent's rectangle
  /// measured from its bottom-left corner.
  platform::RectLayout* box(platform::SceneObject* object, glm::vec2 centre, glm::vec2 size) {
    auto* layout = object->addComponent<platform::RectLayout>();
    layout->setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    layout->setAnchoredPosition(centre);
    layout->setSizeDelta(size);
    return layout;
  }
  platform::SceneObject* imageBox(platform::SceneObject* parent, const std::string& name, glm::vec2 centre,
                                  glm::vec2 size) {
    platform::SceneObject* object = parent->createChild(name);
    box(object, centre, size);
    object->addComponent<platform::Image>();
    return object;
  }
  /// A button with an image; counts its clicks in `clicks`.
  platform::Button* button(platform::SceneObject* parent, const std::string& name, glm::vec2 centre, glm::vec2 size,
                           int& clicks) {
    auto* b = imageBox(parent, name, centre, size)->addComponent<platform::Button>();
    m_tokens.push_back(b->addClickListener([&clicks] { ++clicks; }));
    return b;
  }

  /// Screen point of a canvas point (the canvas scale applies).
  glm::vec2 screen(glm::vec2 canvasPoint) { return canvas->canvasToScreen(canvasPoint); }
  void tap(glm::vec2 canvasPoint, int pointer = platform::kMousePointer) {
    input().injectPointerDown(screen(canvasPoint), pointer);
    input().injectPointerUp(screen(canvasPoint), pointer);
    step();
  }

  platform::SceneObject* root = nullptr;
  platform::Canvas* canvas = nullptr;

 private:
  std::vector<platform::Button::ClickToken> m_tokens;
};

}  // namespace cg::test
