// The silent back end: no device, nothing heard. Clips are still read and measured, so a
// broken or missing file is reported the same way as on a real device, and the service
// can tell when a clip that does not loop has ended.

#include "platform/audio/AudioBackend.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace cg::platform {
namespace {

std::uint32_t readU32(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// SDL reads the WAV header (all the formats SDL_mixer plays); only the length is kept.
bool measureWav(const std::vector<unsigned char>& bytes, float& duration, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec audioSpec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &audioSpec, &buffer, &length)) {
    error = std::string("not a readable WAV file: ") + SDL_GetError();
    return false;
  }
  SDL_FreeWAV(buffer);
  const double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(audioSpec.format) / 8) * audioSpec.channels;
  duration = audioSpec.freq > 0 && frameBytes > 0 ? static_cast<float>(length / frameBytes / audioSpec.freq) : 0.0f;
  return true;
}

// Ogg Vorbis: the sample rate is in the identification header on the first page, and
// the granule position of the last page counts the samples of the whole stream.
bool measureOgg(const std::vector<unsigned char>& bytes, float& duration, std::string& error) {
  error = "not a readable Ogg Vorbis file";
  if (bytes.size() < 28) return false;
  const std::size_t segments = bytes[26];
  const std::size_t packet = 27 + segments;
  if (bytes.size() < packet + 16 || bytes[packet] != 0x01 || std::memcmp(&bytes[packet + 1], "vorbis", 6) != 0) {
    return false;
  }
  const std::uint32_t rate = readU32(bytes, packet + 12);
  if (rate == 0) return false;
  for (std::size_t at = bytes.size() - 13; at-- > 0;) {
    if (std::memcmp(&bytes[at], "OggS", 4) == 0) {
      const std::uint64_t granule = static_cast<std::uint64_t>(readU32(bytes, at + 6)) |
                                    static_cast<std::uint64_t>(readU32(bytes, at + 10)) << 32;
      duration = granule == ~std::uint64_t{0} ? 0.0f : static_cast<float>(static_cast<double>(granule) / rate);
      error.clear();
      return true;
    }
  }
  return false;
}

class SilentAudioBackend final : public AudioBackend {
 public:
  bool silent() const override { return true; }

  bool load(const std::filesystem::path& file, void*& native, float& duration, std::string& error) override {
    native = nullptr;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      error = "could not be read";
      return false;
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return measureWav(bytes, duration, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return measureOgg(bytes, duration, error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return false;
  }
  void unload(void*) override {}

  void playMusic(void*, bool, float) override {}
  void stopMusic() override {}
  void setMusicVolume(float) override {}
  bool musicPlaying() const override { return true; }
  void playOneShot(void*, float, float) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace cg::platform
