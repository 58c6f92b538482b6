/*
 * Loads and caches clips, tracks one piece of music and plays one-shot sounds through a back end.
 * Music belongs to the owner that started it last, and stop or volume calls from other owners are
 * ignored. The volume and mute setters update the service's state first and then pass the
 * resulting music volume to the device. One-shots get their gain and pan once, at the start, and
 * are recorded even when nothing is heard.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/AudioBackend.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourcePath.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace cg::platform {
namespace {

// std::clamp would let NaN through, so values that are not finite become silence.
float clampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

// "Audio/sfx_sword" and "sfx_sword" both name audio/sfx_sword in the asset folders.
std::string fileStem(const std::string& canonical) {
  const auto slash = canonical.find('/');
  if (slash != std::string::npos) {
    std::string first = canonical.substr(0, slash);
    std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only a leading audio folder is dropped, in any letter case: "Audio/sfx_sword" gives
    // "sfx_sword", while "ui/click" stays whole.
    if (first == "audio") return canonical.substr(slash + 1);
  }
  return canonical;
}

}  // namespace

std::unique_ptr<AudioService> AudioService::install(Engine& engine, const AudioSettings& settings) {
  std::unique_ptr<AudioBackend> backend;
  if (!settings.silent) {
    std::string error;
    backend = openSdlAudioBackend(error);
    // No sound is not a fault of the game: say so once and go on silently.
    if (!backend) log::info("audio: no audio device ({0}); the game runs without sound", error);
  }
  // A silent setting and a failed device both end up here; the methods use m_backend without a
  // null check, so there must be one.
  if (!backend) backend = makeSilentAudioBackend();
  return std::make_unique<AudioService>(engine, std::move(backend));
}

AudioService::AudioService(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : m_engine(engine), m_backend(std::move(backend)), m_previous(s_current) {
  // The newest service becomes the current one and remembers its predecessor, which the destructor
  // puts back.
  s_current = this;
}

AudioService::~AudioService() {
  // Music stops before any clip is unloaded, because the device may still be reading the decoded
  // sound.
  m_backend->stopMusic();
  for (auto& [path, clip] : m_clips) {
    if (clip->m_native) m_backend->unload(clip->m_native);
  }
  m_clips.clear();
  if (s_current == this) s_current = m_previous;
}

bool AudioService::silent() const { return m_backend->silent(); }

AudioClip* AudioService::clip(std::string_view path) {
  const auto canonical = normalizeResourcePath(path);
  if (!canonical) {
    // Invalid paths are not remembered as missing, so each request for one is logged again.
    log::error("audio clip \"{0}\" is not a valid resource path", path);
    return nullptr;
  }
  // Cached by the file it names, so every spelling of one path shares one clip.
  const std::string stem = "audio/" + fileStem(*canonical);
  if (auto it = m_clips.find(stem); it != m_clips.end()) return it->second.get();
  // A failed lookup or decode is remembered, so later requests neither search the folders nor log
  // again.
  if (m_missing.contains(stem)) return nullptr;

  const Resources& resources = Resources::shared();
  auto file = stem.ends_with(".ogg") || stem.ends_with(".wav") ? resources.locate(stem) : std::nullopt;
  // The .ogg comes first, so it wins when both files exist. A name with an explicit extension that
  // was not found also gets these two tries.
  if (!file) file = resources.locate(stem, ".ogg");
  if (!file) file = resources.locate(stem, ".wav");
  if (!file) {
    log::error("audio clip \"{0}\" not found: no {1}.ogg or {1}.wav in the asset folders; it plays as silence", path,
               stem);
    m_missing.insert(stem);
    return nullptr;
  }
  void* native = nullptr;
  float duration = 0.0f;
  std::string error;
  if (!m_backend->load(*file, native, duration, error)) {
    log::error("audio clip \"{0}\" ({1}) cannot be decoded: {2}; it plays as silence", path, file->string(), error);
    m_missing.insert(stem);
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>(*canonical, duration, native);
  AudioClip* raw = clip.get();
  // The map owns the clip, and callers receive a borrowed pointer.
  m_clips.emplace(stem, std::move(clip));
  return raw;
}

// The owner pointer is only compared, never dereferenced. A new call takes the music over without
// asking the previous owner, whose later stopMusic() then has no effect.
void AudioService::playMusic(const void* owner, AudioClip& clip, bool loop, float volume) {
  m_music.clip = Ref<AudioClip>(&clip);
  m_music.owner = owner;
  m_music.playing = true;
  m_music.loop = loop;
  m_music.volume = clampVolume(volume);
  // Real time is the reference from which musicPlaying() and musicPosition() work out how far the
  // clip has run.
  m_music.startTime = m_engine.clock().realTime();
  ++m_music.starts;
  m_backend->playMusic(clip.m_native, loop, musicHeardVolume());
}

void AudioService::stopMusic(const void* owner) {
  if (owner != m_music.owner || !m_music.playing) return;
  m_music.playing = false;
  m_backend->stopMusic();
}

void AudioService::setMusicVolume(const void* owner, float volume) {
  if (owner != m_music.owner) return;
  m_music.volume = clampVolume(volume);
  m_backend->setMusicVolume(musicHeardVolume());
}

void AudioService::setMuted(const void* owner, bool mute) {
  const auto it = std::find(m_muteOwners.begin(), m_muteOwners.end(), owner);
  // Nothing to do when the owner is already in the wanted state. Each owner is therefore listed at
  // most once, and one unmute undoes any number of mutes from it.
  if (mute == (it != m_muteOwners.end())) return;
  const bool wasMuted = muted();
  if (mute) {
    m_muteOwners.push_back(owner);
  } else {
    m_muteOwners.erase(it);
  }
  // The device is told only when the overall state flips, not for every owner that joins or
  // leaves.
  if (wasMuted != muted()) m_backend->setMusicVolume(musicHeardVolume());
}

void AudioService::setMusicMasterVolume(float volume) {
  m_musicMaster = clampVolume(volume);
  m_backend->setMusicVolume(musicHeardVolume());
}

// Needs no back end call: the value is used when the next one-shot starts, and sounds already
// playing keep their gain.
void AudioService::setSoundMasterVolume(float volume) { m_soundMaster = clampVolume(volume); }

bool AudioService::musicPlaying(const void* owner) const { return owner == m_music.owner && musicPlaying(); }

bool AudioService::musicPlaying() const {
  if (!m_music.playing || !m_music.clip) return false;
  // A 3-second clip started at 10 without looping counts as finished from 13, even if the back end
  // still says it plays. With an unknown length of 0 the back end alone decides.
  if (!m_music.loop && m_music.clip->duration() > 0.0f &&
      m_engine.clock().realTime() - m_music.startTime >= m_music.clip->duration()) {
    return false;
  }
  return m_backend->musicPlaying();
}

double AudioService::musicPosition() const {
  if (!musicPlaying()) return 0.0;
  const double elapsed = m_engine.clock().realTime() - m_music.startTime;
  const double length = m_music.clip->duration();
  // A looping 10-second clip reads 3 after 23 seconds. The length test keeps fmod from dividing by
  // zero, which would give NaN.
  return m_music.loop && length > 0.0 ? std::fmod(elapsed, length) : elapsed;
}

void AudioService::playClipAtPoint(const AudioClip* clip, const glm::vec3& position, float volume) {
  if (!clip) return;
  float gain = clampVolume(volume) * m_soundMaster;
  float pan = 0.0f;
  // Without a listener the sound keeps its full gain and stays centred.
  if (const SceneObject* listener = m_listener.get()) {
    // Only x and y count, so the camera's depth does not make sounds quieter.
    const glm::vec2 offset = glm::vec2(position) - glm::vec2(listener->transform().position());
    const float distance = glm::length(offset);
    // Falls in a straight line from 1 at kFullGainDistance to 0 at kSilentDistance, with 0.5
    // halfway; the clamp holds it at 1 closer in and at 0 farther out.
    const float rollOff = (kSilentDistance - distance) / (kSilentDistance - kFullGainDistance);
    gain *= std::clamp(rollOff, 0.0f, 1.0f);
    pan = std::clamp(offset.x / kSilentDistance, -1.0f, 1.0f);
  }
  emitOneShot(OneShot{clip, position, gain, pan});
}

void AudioService::playClip(const AudioClip* clip, float volume) {
  if (!clip) return;
  emitOneShot(OneShot{clip, glm::vec3(0.0f), clampVolume(volume) * m_soundMaster, 0.0f});
}

void AudioService::emitOneShot(const OneShot& shot) {
  m_lastOneShot = shot;
  ++m_oneShotCount;
  // The shot is already recorded and counted above, so muting or distance changes only what the
  // device plays.
  if (shot.gain > 0.0f && !muted()) m_backend->playOneShot(shot.clip->m_native, shot.gain, shot.pan);
}

void AudioService::setListener(SceneObject* listener) { m_listener = Ref<SceneObject>(listener); }

void AudioService::clearListener(const SceneObject* listener) {
  // Compared first, so that disabling an old listener does not remove the one enabled after it.
  if (m_listener.get() == listener) m_listener.reset();
}

}  // namespace cg::platform
