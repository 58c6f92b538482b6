// SDL2_mixer on the default device. Channel 0 is reserved for music, so one-shots never
// take it; the other channels form one group, and when all of them are busy a new
// one-shot takes the channel that has played longest (a fresh shot matters more than
// the tail of an old one). Every clip is a decoded chunk: the two music loops are small
// enough that streaming would buy nothing.

#include "platform/audio/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace cg::platform {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;
constexpr int kOneShotGroup = 1;

int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class SdlAudioBackend final : public AudioBackend {
 public:
  ~SdlAudioBackend() override {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    // OGG needs its decoder loaded before the first OGG clip; WAV works without it.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) m_noOgg = Mix_GetError();
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      error = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, kChannels - 1, kOneShotGroup);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    m_bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    m_open = true;
    return true;
  }

  bool silent() const override { return false; }

  bool load(const std::filesystem::path& file, void*& native, float& duration, std::string& error) override {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1);
    if (!chunk) {
      error = Mix_GetError();
      if (!m_noOgg.empty() && file.extension() == ".ogg") error += " (OGG decoder unavailable: " + m_noOgg + ")";
      return false;
    }
    native = chunk;
    duration = m_bytesPerSecond > 0 ? static_cast<float>(chunk->alen / m_bytesPerSecond) : 0.0f;
    return true;
  }

  // SDL_mixer stops any channel still playing the chunk before freeing it.
  void unload(void* native) override { Mix_FreeChunk(static_cast<Mix_Chunk*>(native)); }

  void playMusic(void* native, bool loop, float volume) override {
    Mix_HaltChannel(kMusicChannel);
    Mix_Volume(kMusicChannel, mixVolume(volume));
    Mix_PlayChannel(kMusicChannel, static_cast<Mix_Chunk*>(native), loop ? -1 : 0);
  }
  void stopMusic() override { Mix_HaltChannel(kMusicChannel); }
  void setMusicVolume(float volume) override { Mix_Volume(kMusicChannel, mixVolume(volume)); }
  bool musicPlaying() const override { return Mix_Playing(kMusicChannel) != 0; }

  void playOneShot(void* native, float gain, float pan) override {
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixVolume(gain));
    // Constant loudness in the middle; the far side fades as the clip moves off-centre.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(native), 0);
  }

 private:
  std::string m_noOgg;
  double m_bytesPerSecond = 0.0;
  bool m_open = false;
};

}  // namespace

std::unique_ptr<AudioBackend> openSdlAudioBackend(std::string& error) {
  auto backend = std::make_unique<SdlAudioBackend>();
  if (!backend->open(error)) return nullptr;
  return backend;
}

}  // namespace cg::platform
