#pragma once
// A developer's probe for the kill-during-save soak (scripts/kill-soak.py): every frame
// it writes one generation number into every kind of the key-value cache and straight
// into the preference store, so that each frame's save touches every stored kind. A
// store read after a kill must hold one generation everywhere (the save was all or
// nothing) and never an older one than before. The generation goes on from the stored
// one, so it only grows across restarts.

#include "platform/scene/HookList.h"

#include <cstdint>
#include <string_view>

namespace cg::platform {
class Engine;
}

namespace cg::app {

class SaveProbe {
 public:
  static constexpr std::string_view c_key = "dev_probe_generation";
  static constexpr std::string_view c_parityKey = "dev_probe_odd";
  static constexpr std::string_view c_paddingKey = "dev_probe_padding";

  /// Starts writing at the end of every frame of `engine`, before the caches save.
  explicit SaveProbe(platform::Engine& engine);
  SaveProbe(const SaveProbe&) = delete;
  SaveProbe& operator=(const SaveProbe&) = delete;

  std::int64_t generation() const { return m_generation; }

 private:
  void write();

  std::int64_t m_generation = 0;
  platform::HookList<>::Token m_token;
};

}  // namespace cg::app
