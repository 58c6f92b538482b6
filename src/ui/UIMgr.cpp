/*
 * Registers the UI root's direct children as screens and finds, shows and hides them by name,
 * ignoring case. Creation fills two collections: a map for lookup by name and a list in child
 * order for walks over all screens. Lookups go through findUIObject, so an unknown name comes out
 * as null, and showUI alone logs it. Sprite atlases are loaded on first use and kept in a map of
 * their own.
 */
#include "ui/UIMgr.h"

#include "platform/log/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIBevBase.h"

#include <cctype>
#include <cstdint>

namespace cg {

using platform::SceneObject;

namespace {
// The inner cast matters: std::tolower is undefined for a negative char other than EOF, which
// bytes above 127 can be.
unsigned char lower(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

std::size_t CaseInsensitiveHash::operator()(std::string_view text) const noexcept {
  std::uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a over the lower-cased bytes
  // Hashing the lowered bytes gives names that CaseInsensitiveEqual holds equal the same hash, as
  // the map requires.
  for (const char c : text) h = (h ^ lower(c)) * 1099511628211ull;
  return static_cast<std::size_t>(h);  // a 32-bit size_t keeps the low half
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

UIMgr::UIMgr() = default;
UIMgr::~UIMgr() = default;

void UIMgr::onCreate() {
  publishInstance();
  SceneObject& root = gameObject();
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    SceneObject* screen = root.child(i);
    if (!screen->getComponent<UIBevBase>()) {
      platform::log::error("screen \"{0}\" has no screen component (UIBevBase or a screen class); it is not registered",
                           screen->name());
      continue;
    }
    std::string key = screen->name();
    for (char& c : key) c = static_cast<char>(lower(c));
    // A duplicate is refused before it reaches the list, so map and list hold the same screens.
    if (!m_UIPath2GameObj.emplace(std::move(key), screen->ref()).second) {
      platform::log::error("two screens are named \"{0}\" (ignoring case); only the first is registered",
                           screen->name());
      continue;
    }
    m_listScreens.push_back(screen->ref());
  }
  // The tip's creation step publishes UITextTip::Instance; the tip stays hidden.
  if (SceneObject* tip = findUIObject(UI_NAME_TEXT_TIP)) {
    // Activating the object once runs its creation step; hiding it straight away leaves the
    // instance in place.
    tip->setActive(true);
    tip->setActive(false);
  } else {
    platform::log::error("the UI root has no \"{0}\" screen: tips cannot be shown", UI_NAME_TEXT_TIP);
  }
}

SceneObject* UIMgr::findUIObject(std::string_view strUIPath) const {
  const auto it = m_UIPath2GameObj.find(strUIPath);
  return it == m_UIPath2GameObj.end() ? nullptr : it->second.get();
}

bool UIMgr::isUIShown(std::string_view strUIPath) const {
  const SceneObject* screen = findUIObject(strUIPath);
  // Tests the screen's own flag, whatever the state of its parents.
  return screen && screen->activeSelf();
}

UIBevBase* UIMgr::findUI(std::string_view strUIPath) const {
  SceneObject* screen = findUIObject(strUIPath);
  return screen ? screen->getComponent<UIBevBase>() : nullptr;
}

UIBevBase* UIMgr::showUI(std::string_view strUIPath) {
  UIBevBase* screen = findUI(strUIPath);
  if (!screen) {
    platform::log::error("showUI: no screen is named \"{0}\"", strUIPath);
    return nullptr;
  }
  screen->doShow();
  return screen;
}

void UIMgr::hideUI(std::string_view strUIPath) {
  if (UIBevBase* screen = findUI(strUIPath)) screen->doHide();
}

platform::SpriteRef UIMgr::getSprite(std::string_view pathAndKey) {
  const auto slash = pathAndKey.find('/');
  // Exactly one slash is accepted: "Battle/icon" asks atlas "SpriteAtlas/Battle" for "icon", while
  // "icon" and "a/b/c" give null.
  if (slash == std::string_view::npos || pathAndKey.find('/', slash + 1) != std::string_view::npos) return nullptr;
  const std::string_view atlasName = pathAndKey.substr(0, slash);
  const std::string_view spriteName = pathAndKey.substr(slash + 1);
  if (atlasName.empty() || spriteName.empty()) return nullptr;
  auto it = m_path2SpriteAtlas.find(atlasName);
  if (it == m_path2SpriteAtlas.end()) {
    auto atlas = platform::SpriteLibrary::shared().atlas("SpriteAtlas/" + std::string(atlasName));
    // A failed load is not stored, so the next call asks the library again.
    if (!atlas) return nullptr;  // logged by the library, once
    it = m_path2SpriteAtlas.emplace(std::string(atlasName), std::move(atlas)).first;
  }
  return it->second->sprite(spriteName);
}

void UIMgr::doLanguageChange() {
  // Hidden screens are included. One that was not yet created has no cached keys to refresh and is
  // translated when first shown.
  for (const auto& screen : m_listScreens) {
    if (SceneObject* object = screen.get()) {
      if (UIBevBase* component = object->getComponent<UIBevBase>()) component->doLanguageChange();
    }
  }
}

}  // namespace cg
