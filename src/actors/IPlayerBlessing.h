#pragma once
// The blessing sequence the player carries: offered buffs after a cleared level are
// played out (sparkle, banner, choice screen) and the run is saved once the pick is made.
// The sequence belongs to the skills, which stand above the actors; the player adds it
// through the factory the skills install, and drives it through this face.

#include "platform/scene/Component.h"

#include <functional>
#include <vector>

namespace cg {

struct BuffType;

class IPlayerBlessing : public platform::Component {
 public:
  using Factory = std::function<IPlayerBlessing*(platform::SceneObject& playerGameObj)>;

  /// Starts the sequence with this offer; while the player is dead it waits for the revival.
  virtual void doAction(std::vector<const BuffType*> buffTypes) = 0;
  /// A sequence is under way or waiting for the player's revival.
  virtual bool isBlessing() const = 0;

  /// Installs the factory (none: players get no sequence).
  static void setFactory(Factory factory);
  /// Adds the sequence to the player's object, or returns none when no factory is installed.
  static IPlayerBlessing* addTo(platform::SceneObject& playerGameObj);
};

}  // namespace cg
