/*
 * Walks a subtree and hangs a click listener on each button, handing the tokens to the caller.
 */
#include "ui/UIClickSound.h"

#include "fx/SoundMgr.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace cg {

void addClickSounds(platform::SceneObject& root, std::vector<platform::HookList<>::Token>& tokens) {
  if (auto* button = root.getComponent<platform::Button>()) {
    tokens.push_back(button->addClickListener([] {
      // The sound manager is looked up at each click, so without one the click is silent.
      if (const SoundMgr* sound = SoundMgr::Instance()) sound->playClick();
    }));
  }
  for (std::size_t i = 0; i < root.childCount(); ++i) addClickSounds(*root.child(i), tokens);
}

}  // namespace cg
