#pragma once
// Marks where one-shot clips are heard from (put it on the main camera). The listener
// enabled last is the one used; disabling or destroying it clears it.

#include "platform/scene/Component.h"

namespace cg::platform {

class AudioListener : public Component {
 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace cg::platform
