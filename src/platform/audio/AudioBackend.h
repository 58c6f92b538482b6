#pragma once
// What the audio service asks of a device. The service keeps all state (what plays,
// since when, how loud); a back end only makes it heard, or not.

#include <filesystem>
#include <memory>
#include <string>

namespace cg::platform {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual bool silent() const = 0;
  /// Decodes a clip file. On success sets `native` (may stay nullptr on the silent back
  /// end) and `duration` in seconds (0 when unknown); on failure sets `error`.
  virtual bool load(const std::filesystem::path& file, void*& native, float& duration, std::string& error) = 0;
  virtual void unload(void* native) = 0;

  virtual void playMusic(void* native, bool loop, float volume) = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
  /// False once the device has finished a clip that does not loop (the silent back end
  /// always says true and lets the service judge by the clip's length).
  virtual bool musicPlaying() const = 0;

  /// Plays once with a gain in [0, 1] and a pan in [-1, 1].
  virtual void playOneShot(void* native, float gain, float pan) = 0;
};

/// SDL2_mixer on the default audio device, or nullptr with `error` set when it does not open.
std::unique_ptr<AudioBackend> openSdlAudioBackend(std::string& error);
/// No device; clips are only checked and measured.
std::unique_ptr<AudioBackend> makeSilentAudioBackend();

}  // namespace cg::platform
