#pragma once
// Tells the player when progress stops reaching the disk. After each frame's save it
// looks at the preference store's state; when saving has stopped (a full disk, a lock,
// a read-only folder, ...) it shows the localised tip "progress cannot be saved right
// now" once, and once more only after saving has worked again and stopped again. The
// store itself logs the cause and keeps trying.

#include "platform/scene/HookList.h"

#include <memory>

namespace cg::platform {
class Engine;
class PrefsStore;
}  // namespace cg::platform

namespace cg::app {

class SaveTroubleNotice {
 public:
  /// Watches `prefs` at the end of every frame of `engine`, after the store saved.
  SaveTroubleNotice(platform::Engine& engine, const platform::PrefsStore& prefs);
  SaveTroubleNotice(const SaveTroubleNotice&) = delete;
  SaveTroubleNotice& operator=(const SaveTroubleNotice&) = delete;

  /// Times the tip was shown.
  int shown() const { return m_shown; }

 private:
  void check();

  const platform::PrefsStore& m_prefs;
  bool m_bTold = false;
  int m_shown = 0;
  platform::HookList<>::Token m_token;
};

}  // namespace cg::app
