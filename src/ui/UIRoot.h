#pragma once
// The UI root: one object with the canvas the screens draw into, every screen of the
// game as a direct child, and UIMgr. Screens are templates under "screens/<Name>.json"
// in the asset roots (the template format of TemplateLibrary), one per screen name of
// UIMgr, spelled exactly as the name's constant and authored inactive. A name without a
// file is logged with the file looked for and left out, so screens can arrive one by one.

namespace cg::platform {
class Scene;
class SceneObject;
}  // namespace cg::platform

namespace cg {

/// Builds the UI root "UIRoot" at the top level of `scene` and returns it. A screen
/// template that fails to build is logged and left out.
platform::SceneObject* createUIRoot(platform::Scene& scene);

}  // namespace cg
