#pragma once
// Copies of small template widgets made at run time (the store's prop buttons, the edge
// arrows, the codex's entries): the rectangle, image and label of an object and of every
// child below it.

namespace cg::platform {
class SceneObject;
}

namespace cg {

/// A copy of `model` (its RectLayout, Image and TextLabel, and those of its children, recursively)
/// as a new child of `parent`, active. Other components are not copied.
platform::SceneObject* copyImageWidget(const platform::SceneObject& model, platform::SceneObject& parent);

}  // namespace cg
