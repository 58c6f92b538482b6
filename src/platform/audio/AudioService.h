#pragma once
// Sound for the game: one music channel and short one-shot clips played at a position.
// Two back ends: SDL2_mixer on a real device, and a silent one (headless runs, CI, or a
// machine where the device does not open) that keeps exactly the same state, so game
// code and tests cannot tell them apart except by `silent()`.
//
// One-shot loudness: gain = volume × a linear roll-off with the distance, in the screen
// plane, from the current AudioListener (normally on the main camera): full up to
// `kFullGainDistance` world units, falling to nothing at `kSilentDistance`. Depth (z) is
// ignored because a 2D camera's depth is arbitrary. The same offset pans the clip left
// or right. With no listener, clips play at their volume, centred.
//
// The player's own volumes (the settings' music and sound sliders) sit on top of every
// volume a caller asks for: the music master multiplies the music channel, the sound
// master every one-shot. Callers keep asking for the volumes their clips were made for.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cg::platform {

class AudioBackend;
class Engine;
class SceneObject;

struct AudioSettings {
  /// No device at all (headless runs and tests).
  bool silent = true;
};

class AudioService : public Tracked {
 public:
  static constexpr float kFullGainDistance = 8.0f;
  static constexpr float kSilentDistance = 24.0f;

  /// Opens the device (or the silent back end) for `engine`, whose real-time clock
  /// times the music. The newest service alive is the current one.
  static std::unique_ptr<AudioService> install(Engine& engine, const AudioSettings& settings);
  static AudioService* current() { return s_current; }

  AudioService(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  /// True when nothing is heard (no device).
  bool silent() const;

  /// The clip at a resource path, loaded once and cached; nullptr (logged once per path)
  /// when it is missing or cannot be decoded.
  AudioClip* clip(std::string_view path);

  // ---- the music channel. `owner` identifies the player that started the music, so a
  // second player cannot stop or report music it did not start.
  /// Starts `clip` from its beginning, replacing whatever music was playing.
  void playMusic(const void* owner, AudioClip& clip, bool loop, float volume);
  void stopMusic(const void* owner);
  void setMusicVolume(const void* owner, float volume);
  bool musicPlaying(const void* owner) const;
  /// What the channel holds: the clip last started (kept after it stops), whether it is
  /// heard now, its position in seconds, and how often music was started from the top.
  const AudioClip* musicClip() const { return m_music.clip.get(); }
  bool musicPlaying() const;
  double musicPosition() const;
  float musicVolume() const { return m_music.volume; }
  /// What the channel is heard at: the music's volume times the music master volume (nothing while muted).
  float musicHeardVolume() const { return muted() ? 0.0f : m_music.volume * m_musicMaster; }
  std::uint64_t musicStarts() const { return m_music.starts; }

  // ---- one-shot clips
  /// The player's music volume in [0, 1] (others clamped; not a number counts as 0),
  /// applied at once to music that plays.
  void setMusicMasterVolume(float volume);
  float musicMasterVolume() const { return m_musicMaster; }
  /// The player's sound volume in [0, 1], for every one-shot from now on.
  void setSoundMasterVolume(float volume);
  float soundMasterVolume() const { return m_soundMaster; }

  /// Plays `clip` once at a world position with a volume in [0, 1]; nullptr plays nothing.
  void playClipAtPoint(const AudioClip* clip, const glm::vec3& position, float volume = 1.0f);
  void playClipAtPoint(const AudioClipRef& clip, const glm::vec3& position, float volume = 1.0f) {
    playClipAtPoint(clip.get(), position, volume);
  }
  /// Plays `clip` once, centred and without roll-off wherever the listener is (the
  /// interface's own sounds); nullptr plays nothing.
  void playClip(const AudioClip* clip, float volume = 1.0f);
  struct OneShot {
    const AudioClip* clip = nullptr;
    glm::vec3 position{0.0f};
    float gain = 0.0f;  // after distance roll-off and the sound master volume
    float pan = 0.0f;   // -1 left … 1 right
  };
  /// The last one-shot asked for, and how many were asked for (including inaudible ones).
  const OneShot& lastOneShot() const { return m_lastOneShot; }
  std::uint64_t oneShotCount() const { return m_oneShotCount; }

  // ---- muting: the whole game goes quiet while any owner asks for it (a paused game, an
  // unfocused window). The music keeps its place and its volume, and is heard again at
  // that volume when the last owner lets go; one-shots asked for meanwhile are counted
  // but not heard.
  void setMuted(const void* owner, bool muted);
  bool muted() const { return !m_muteOwners.empty(); }

  /// Where one-shots are heard from: the listener object set last, until it is cleared
  /// or destroyed.
  void setListener(SceneObject* listener);
  void clearListener(const SceneObject* listener);

 private:
  struct Music {
    Ref<AudioClip> clip;
    const void* owner = nullptr;
    bool playing = false;
    bool loop = true;
    float volume = 1.0f;
    double startTime = 0.0;
    std::uint64_t starts = 0;
  };

  void emitOneShot(const OneShot& shot);

  Engine& m_engine;
  std::unique_ptr<AudioBackend> m_backend;
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> m_clips;
  std::unordered_set<std::string> m_missing;
  Music m_music;
  OneShot m_lastOneShot;
  float m_musicMaster = 1.0f;
  float m_soundMaster = 1.0f;
  std::uint64_t m_oneShotCount = 0;
  Ref<SceneObject> m_listener;
  std::vector<const void*> m_muteOwners;
  AudioService* m_previous = nullptr;
  static inline AudioService* s_current = nullptr;
};

}  // namespace cg::platform
