#pragma once
// The interface's click: every button of a screen plays it when it is clicked, by
// pointer, by key or by code alike (the click listeners run for each).

#include "platform/scene/HookList.h"

#include <vector>

namespace cg::platform {
class SceneObject;
}

namespace cg {

/// Adds the click sound to every button in `root`'s subtree, inactive ones included;
/// the listeners live as long as the tokens.
void addClickSounds(platform::SceneObject& root, std::vector<platform::HookList<>::Token>& tokens);

}  // namespace cg
