/*
 * Keeps the installed factory in a function-local static, which is constructed on first use, so
 * static initialisation order does not matter.
 */
#include "actors/IPlayerBlessing.h"

namespace cg {

namespace {
IPlayerBlessing::Factory& factory() {
  static IPlayerBlessing::Factory s_factory;
  return s_factory;
}
}  // namespace

void IPlayerBlessing::setFactory(Factory f) { factory() = std::move(f); }

IPlayerBlessing* IPlayerBlessing::addTo(platform::SceneObject& playerGameObj) {
  return factory() ? factory()(playerGameObj) : nullptr;
}

}  // namespace cg
