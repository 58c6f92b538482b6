/*
 * Gives rendering tests short ways to put cameras and sprites into the scene and to make up asset
 * files. A test adds its objects, steps the engine and then reads the renderer's statistics or the
 * device's captures. The scene objects hold the components, so the returned pointers are only
 * borrowed.
 */
#pragma once
// The real engine, headless, with handles on its renderer and headless back end.

#include "EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

#include <fstream>
#include <string>

namespace cg::test {

class RenderFixture : public EngineFixture {
 protected:
  platform::Renderer& renderer() { return *platform::Renderer::current(); }
  // The unchecked cast relies on the engine running with the headless back end.
  platform::HeadlessRenderDevice& device() { return static_cast<platform::HeadlessRenderDevice&>(renderer().device()); }
  // The default half height of 5.4 shows 10.8 world units from bottom to top.
  platform::Camera* addCamera(glm::vec2 position = {0.0f, 0.0f}, float halfHeight = 5.4f) {
    platform::SceneObject* object = scene().createObject("Camera");
    object->transform().setLocalPosition(position);
    auto* camera = object->addComponent<platform::Camera>();
    camera->setHalfHeight(halfHeight);
    return camera;
  }
  platform::SpriteRenderer* addSprite(const std::string& name, const char* sprite, glm::vec2 position, int order = 0) {
    platform::SceneObject* object = scene().createObject(name);
    object->transform().setLocalPosition(position);
    auto* renderer = object->addComponent<platform::SpriteRenderer>();
    renderer->setSprite(platform::SpriteLibrary::shared().sprite(sprite));
    renderer->setSortingOrder(order);
    return renderer;
  }
  /// An extra asset root with one file written in it (atlases that tests make up).
  void writeAsset(const std::string& relative, const std::string& text) {
    const auto file = m_assets.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // root is added.
    std::ofstream(file) << text;
    platform::Resources::shared().addRoot(m_assets.path());
  }

 private:
  TempDir m_assets;
};

}  // namespace cg::test
