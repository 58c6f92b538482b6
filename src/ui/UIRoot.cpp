#include "ui/UIRoot.h"

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Canvas.h"
#include "ui/UIFocus.h"
#include "ui/UIMgr.h"

#include <string>

namespace cg {

platform::SceneObject* createUIRoot(platform::Scene& scene) {
  platform::SceneObject* root = scene.createObject("UIRoot");
  root->addComponent<platform::Canvas>();
  auto& resources = platform::Resources::shared();
  auto& templates = platform::TemplateLibrary::shared();
  for (const std::string_view name : UIMgr::c_screenNames) {
    const std::string source = "screens/" + std::string(name);
    // The file is named exactly as the screen's constant, so a screen can be found by
    // its name on every file system.
    const auto text = resources.readText("screens", name, ".json");
    if (!text) {
      platform::log::info("screen \"{0}\" has no file {1}.json; it cannot be shown", name, source);
      continue;
    }
    std::string error;
    auto tree = templates.buildFromText(*text, source, &error);
    if (!tree) {
      platform::log::error("screen \"{0}\" cannot be built: {1}", source, error);
      continue;
    }
    scene.adopt(std::move(tree), root);
  }
  root->addComponent<UIMgr>();
  // After the manager: the focus frame it adds to the root is no screen.
  root->addComponent<UIFocus>();
  return root;
}

}  // namespace cg
