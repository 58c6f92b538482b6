#include "platform/audio/MusicPlayer.h"

#include "platform/audio/AudioService.h"

#include <algorithm>
#include <cmath>

namespace cg::platform {

void MusicPlayer::setClip(const AudioClipRef& clip) {
  stop();
  m_clip = clip;
}

void MusicPlayer::play() {
  if (!isActiveAndEnabled()) return;
  AudioService* service = AudioService::current();
  if (!service) return;
  AudioClip* clip = m_clip.get();
  if (!clip) {
    // Missing (already logged when it was looked up) or none: silence, and whatever
    // this player had playing must not go on under a different clip setting.
    service->stopMusic(this);
    return;
  }
  service->playMusic(this, *clip, m_loop, m_volume);
}

void MusicPlayer::stop() {
  if (AudioService* service = AudioService::current()) service->stopMusic(this);
}

bool MusicPlayer::isPlaying() const {
  const AudioService* service = AudioService::current();
  return service && service->musicPlaying(this);
}

void MusicPlayer::setVolume(float volume) {
  m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (AudioService* service = AudioService::current()) service->setMusicVolume(this, m_volume);
}

void MusicPlayer::onEnable() {
  if (m_playOnEnable) play();
}

void MusicPlayer::onDisable() { stop(); }

}  // namespace cg::platform
