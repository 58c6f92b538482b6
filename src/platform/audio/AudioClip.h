#pragma once
// Audio clips: decoded sounds loaded once by resource path and kept by the audio service.
// "sfx_sword" (or "Audio/sfx_sword", or "audio\sfx_sword") names assets/audio/sfx_sword.ogg
// or, when there is none, assets/audio/sfx_sword.wav; an explicit extension
// ("sfx_sword.wav") is taken as it stands. A clip that is missing or cannot be decoded is logged once, naming
// the path, and plays as silence.

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"

#include <string>
#include <string_view>

namespace cg::platform {

class AudioService;

class AudioClip : public Tracked {
 public:
  AudioClip(std::string path, float duration, void* native)
      : m_path(std::move(path)), m_duration(duration), m_native(native) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The resource path it was first asked for by, canonical ("Audio/sfx_sword").
  const std::string& path() const { return m_path; }
  /// Length in seconds (0 when the file does not tell).
  float duration() const { return m_duration; }

 private:
  friend class AudioService;
  std::string m_path;
  float m_duration;
  void* m_native;  // the back end's decoded sound, or nullptr on the silent back end
};

/// A clip named by resource path, as written in templates and configuration. It finds
/// its clip through the current audio service on first use and remembers it; with no
/// service, or for a missing clip, it reads as none.
class AudioClipRef {
 public:
  AudioClipRef() = default;
  explicit AudioClipRef(std::string path) : m_path(std::move(path)) {}

  const std::string& path() const { return m_path; }
  bool empty() const { return m_path.empty(); }
  /// The clip, loading it on first use; nullptr when empty, missing or there is no service.
  AudioClip* get() const;

 private:
  std::string m_path;
  mutable Ref<AudioClip> m_clip;
};

/// Templates write a clip as its resource path, or null for none. The clip is loaded
/// when the template is compiled if an audio service is running, so a missing file is
/// reported at load time rather than on the first shot.
template <>
struct FieldCodec<AudioClipRef> {
  static bool decode(const nlohmann::json& j, AudioClipRef& out, std::string& error);
};

}  // namespace cg::platform
