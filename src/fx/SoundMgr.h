#pragma once
// The game's music and the player's sound settings. It owns the one music player (on
// its own object, from the template "Sound/SoundMgr"): the menu music while the main
// menu shows, the battle music during a run. The music switch enables or disables that
// player, so music switched off is never heard, whichever track is set; the track last
// set stays on the player and plays again when the switch is turned back on.
//
// Beside the switch, the player's music and sound volumes (0–100) scale every music
// and every one-shot through the audio service's master volumes. All three are kept in
// the preference store and applied when the manager is created at start-up.

#include "core/base/SingleInstance.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string_view>

namespace cg::platform {
class MusicPlayer;
class Scene;
}  // namespace cg::platform

namespace cg {

class SoundMgr : public platform::Component, public SingleInstance<SoundMgr> {
 public:
  /// Preference of the music switch: 1 on; anything else, off.
  static constexpr std::string_view m_strSoundOpen = "soundOpen";
  /// Preferences of the player's volumes, in percent.
  static constexpr std::string_view c_strMusicVolume = "musicVolume";
  static constexpr std::string_view c_strSoundVolume = "soundVolume";
  static constexpr int c_fullVolume = 100;
  static constexpr std::string_view c_template = "Sound/SoundMgr";

  /// Makes the manager from its template (a bare one without music when the template
  /// cannot be made, which is logged).
  static SoundMgr* create(platform::Scene& scene);

  bool BSoundOpen() const { return m_bSoundOpen; }
  /// Stores the switch and enables or disables the music player: off stops the music at
  /// once; on lets the player start the track it holds (when its template says so).
  void setBSoundOpen(bool bOpen);

  /// The menu music, from its beginning (only set while the switch is off).
  void playBgm();
  /// The battle music, from its beginning (only set while the switch is off).
  void playerBattle();

  int MusicVolume() const { return m_musicVolume; }
  int SoundVolume() const { return m_soundVolume; }
  /// Stores and applies a volume in percent; values outside 0–100 are clamped.
  void setMusicVolume(int percent);
  void setSoundVolume(int percent);

  /// The interface's click, at the player's sound volume.
  void playClick() const;

  platform::AudioClipRef m_bgm;
  platform::AudioClipRef m_battle;
  platform::AudioClipRef m_click;

 protected:
  void onCreate() override;
  void onDestroy() override { withdrawInstance(); }

 private:
  void play(const platform::AudioClipRef& clip);
  static int readVolume(std::string_view key);

  platform::Ref<platform::MusicPlayer> m_audioSource;
  bool m_bSoundOpen = true;
  int m_musicVolume = c_fullVolume;
  int m_soundVolume = c_fullVolume;
};

}  // namespace cg
