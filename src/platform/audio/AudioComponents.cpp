/*
 * Ties the component and field names used in templates to C++ types and member pointers. The
 * strings are the template format, so changing one breaks templates that use it.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg::platform {

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<MusicPlayer>("MusicPlayer")
      .field("clip", &MusicPlayer::m_clip)
      .field("loop", &MusicPlayer::m_loop)
      .field("volume", &MusicPlayer::m_volume)
      .field("playOnEnable", &MusicPlayer::m_playOnEnable);
  registry.add<AudioListener>("AudioListener");
}

}  // namespace cg::platform
