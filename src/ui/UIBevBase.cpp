/*
 * Gives a screen its default show, hide, back and language behaviour by acting on its own scene
 * object and subtree. Creation stores each label's text as a key before replacing it with the
 * translation, and a later language change translates again from those keys.
 */
#include "ui/UIBevBase.h"

#include "config/MultiLanguage.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIClickSound.h"

namespace cg {

using platform::SceneObject;
using platform::TextLabel;

void UIBevBase::onCreate() {
  setTextLanguageCache(gameObject());
  addClickSounds(gameObject(), m_clickSoundTokens);
}

void UIBevBase::doShow() { gameObject().setActive(true); }

void UIBevBase::doHide() { gameObject().setActive(false); }

void UIBevBase::doLanguageChange() { refreshTextLanguage(gameObject()); }

bool UIBevBase::onBack() {
  SceneObject* close = gameObject().findInDescendants("BtnClose");
  auto* button = close ? close->getComponent<platform::Button>() : nullptr;
  if (!button || !button->isActiveAndEnabled() || !button->interactable()) return false;
  button->click();
  return true;
}

void UIBevBase::setTextLanguageCache(SceneObject& gbRoot) {
  if (auto* label = gbRoot.getComponent<TextLabel>()) {
    auto* cache = gbRoot.getComponent<UILanguageKeyCache>();
    // An existing key is kept: by now the label may show translated text, which would be no use as
    // a key.
    if (!cache) {
      cache = gbRoot.addComponent<UILanguageKeyCache>();
      cache->m_key = label->text();
    }
    label->setText(MultiLanguage::LC(cache->m_key));
  }
  for (std::size_t i = 0; i < gbRoot.childCount(); ++i) setTextLanguageCache(*gbRoot.child(i));
}

void UIBevBase::refreshTextLanguage(SceneObject& gbRoot) {
  if (auto* label = gbRoot.getComponent<TextLabel>()) {
    // Labels without a cache, such as ones added after creation, keep their text.
    if (const auto* cache = gbRoot.getComponent<UILanguageKeyCache>()) label->setText(MultiLanguage::LC(cache->m_key));
  }
  for (std::size_t i = 0; i < gbRoot.childCount(); ++i) refreshTextLanguage(*gbRoot.child(i));
}

}  // namespace cg
