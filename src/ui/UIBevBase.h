#pragma once
// Base of every screen component. A screen is a scene object directly under the UI root;
// showing it activates it, hiding deactivates it. Screens are authored inactive, so
// their creation step runs the first time they are shown: it localises every text label
// of the screen's subtree, remembering each label's authored text as its key, so that a
// language change can localise them again. Its buttons play the interface's click.

#include "platform/scene/Component.h"
#include "platform/scene/HookList.h"

#include <string>
#include <vector>

namespace cg::platform {
class Button;
}

namespace cg {

/// Remembers the authored text of a label inside a screen: its localisation key.
class UILanguageKeyCache : public platform::Component {
 public:
  std::string m_key;
};

class UIBevBase : public platform::Component {
 public:
  /// Activates the screen. Screens override it to refresh their content.
  virtual void doShow();
  /// Deactivates the screen.
  virtual void doHide();
  /// Localises the screen's labels again from their keys, in the current language.
  virtual void doLanguageChange();
  /// The back action (Esc, the pad's east button) while the screen has the keyboard
  /// focus. Presses the screen's close button, an enabled one named "BtnClose", and
  /// does nothing on a screen without one. True when it did something.
  virtual bool onBack();
  /// The button the keyboard focus starts on when the screen comes up; none: the first
  /// one in reading order.
  virtual platform::Button* defaultFocus() { return nullptr; }

  /// Pre-order walk of `gbRoot`'s subtree, inactive objects included: every object with
  /// a text label gets a UILanguageKeyCache holding the label's text as its key (once;
  /// a second walk keeps the first key), and the label shows the key's localised text.
  void setTextLanguageCache(platform::SceneObject& gbRoot);
  /// The same walk: labels that have a key cache show their key's localised text.
  void refreshTextLanguage(platform::SceneObject& gbRoot);

 protected:
  /// Caches and localises the screen's labels and gives its buttons the click sound.
  /// Overrides call `setTextLanguageCache`.
  void onCreate() override;

 private:
  std::vector<platform::HookList<>::Token> m_clickSoundTokens;
};

}  // namespace cg
