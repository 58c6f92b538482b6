/*
 * Runs the music player and applies the player's sound settings. `create` makes the object from
 * its template or builds a bare one, and `onCreate` then finds the player, loads the three
 * preferences, applies them and starts the menu music. Later changes go through the setters, which
 * update the member, the store and the live audio together, so the three stay in step.
 */
#include "fx/SoundMgr.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"

#include <algorithm>

namespace cg {

namespace {

// Percent to the 0–1 scale: 50 gives 0.5.
float fraction(int percent) { return static_cast<float>(percent) / static_cast<float>(SoundMgr::c_fullVolume); }

}  // namespace

SoundMgr* SoundMgr::create(platform::Scene& scene) {
  if (platform::SceneObject* object = platform::TemplateLibrary::shared().instantiate(c_template, nullptr, scene)) {
    if (auto* mgr = object->getComponent<SoundMgr>()) return mgr;
    platform::log::error("SoundMgr: the template \"{0}\" has no SoundMgr on its root", c_template);
    // An object without the manager is of no use here, so it goes before the bare one is made.
    object->destroy();
  }
  // The game still runs, and the settings still work, without its music.
  platform::SceneObject* object = scene.createObject("SoundMgr");
  // Added before the manager, so that `onCreate` finds a player and need not log and add one.
  object->addComponent<platform::MusicPlayer>();
  return object->addComponent<SoundMgr>();
}

void SoundMgr::onCreate() {
  publishInstance();
  auto* player = getComponent<platform::MusicPlayer>();
  if (!player) {
    platform::log::error("SoundMgr on \"{0}\" has no MusicPlayer beside it; one is added", gameObject().name());
    player = gameObject().addComponent<platform::MusicPlayer>();
  }
  m_audioSource = player;
  const platform::PrefsStore& prefs = platform::PrefsStore::shared();
  m_bSoundOpen = prefs.getInt(m_strSoundOpen, 1) == 1;
  m_musicVolume = readVolume(c_strMusicVolume);
  m_soundVolume = readVolume(c_strSoundVolume);
  if (platform::AudioService* audio = platform::AudioService::current()) {
    audio->setMusicMasterVolume(fraction(m_musicVolume));
    audio->setSoundMasterVolume(fraction(m_soundVolume));
  }
  // The switch is applied before the music is asked for; the other way round, a player with the
  // sound off could start to play.
  player->setEnabled(m_bSoundOpen);
  playBgm();
}

// A value out of range is pulled to the nearer end and logged: -5 gives 0 and 130 gives 100. The
// stored value itself is left as it is until the next volume change.
int SoundMgr::readVolume(std::string_view key) {
  const std::int64_t stored = platform::PrefsStore::shared().getInt(key, c_fullVolume);
  if (stored >= 0 && stored <= c_fullVolume) return static_cast<int>(stored);
  const int used = stored < 0 ? 0 : c_fullVolume;
  platform::log::error("SoundMgr: the stored \"{0}\" {1} is not a volume from 0 to 100; {2} is used", key, stored,
                       used);
  return used;
}

void SoundMgr::setBSoundOpen(bool bOpen) {
  m_bSoundOpen = bOpen;
  platform::PrefsStore::shared().setInt(m_strSoundOpen, bOpen ? 1 : 0);
  if (platform::MusicPlayer* player = m_audioSource.get()) player->setEnabled(bOpen);
}

void SoundMgr::playBgm() { play(m_bgm); }

void SoundMgr::playerBattle() { play(m_battle); }

void SoundMgr::play(const platform::AudioClipRef& clip) {
  platform::MusicPlayer* player = m_audioSource.get();
  if (!player) return;
  player->setClip(clip);
  // A disabled player only keeps the clip.
  player->play();
}

void SoundMgr::setMusicVolume(int percent) {
  // Clamped before it is stored, so `readVolume` finds nothing to correct in a value written here:
  // 150 is kept as 100.
  m_musicVolume = std::clamp(percent, 0, c_fullVolume);
  platform::PrefsStore::shared().setInt(c_strMusicVolume, m_musicVolume);
  if (platform::AudioService* audio = platform::AudioService::current()) {
    audio->setMusicMasterVolume(fraction(m_musicVolume));
  }
}

void SoundMgr::setSoundVolume(int percent) {
  m_soundVolume = std::clamp(percent, 0, c_fullVolume);
  platform::PrefsStore::shared().setInt(c_strSoundVolume, m_soundVolume);
  if (platform::AudioService* audio = platform::AudioService::current()) {
    audio->setSoundMasterVolume(fraction(m_soundVolume));
  }
}

void SoundMgr::playClick() const {
  if (platform::AudioService* audio = platform::AudioService::current()) audio->playClip(m_click.get());
}

}  // namespace cg
