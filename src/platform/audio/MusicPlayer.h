#pragma once
// The music player: a component that plays one clip on the audio service's music
// channel. Disabling it (or deactivating its object) stops the music at once; the clip
// stays set, so enabling it again can start the same music (by itself only with
// `playOnEnable`). Template fields: "clip" (resource path), "loop", "volume",
// "playOnEnable".

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace cg::platform {

class MusicPlayer : public Component {
 public:
  /// Sets the clip. Music this player was playing stops; nothing starts by itself.
  void setClip(const AudioClipRef& clip);
  const AudioClipRef& clip() const { return m_clip; }

  /// Plays the clip from its beginning (also when it was already playing). Does
  /// nothing while the player is disabled or inactive, or has no clip; a clip that
  /// cannot be loaded plays as silence.
  void play();
  void stop();
  /// Heard now: started by this player, not stopped, and not past the end of a clip
  /// that does not loop.
  bool isPlaying() const;

  /// In [0, 1]; applies at once to music that is playing.
  void setVolume(float volume);
  float volume() const { return m_volume; }
  /// Applies from the next `play()`.
  void setLoop(bool loop) { m_loop = loop; }
  bool loop() const { return m_loop; }
  void setPlayOnEnable(bool playOnEnable) { m_playOnEnable = playOnEnable; }
  bool playOnEnable() const { return m_playOnEnable; }

  AudioClipRef m_clip;
  bool m_loop = true;
  float m_volume = 1.0f;
  bool m_playOnEnable = false;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace cg::platform
