/*
 * Checks the audio service and the MusicPlayer component through the state the service reports:
 * current clip, position, volumes, start count and last one-shot. Most tests run on a silent
 * service that the fixture installs, with time advanced by fixed frames. The last two install a
 * second service on SDL's dummy driver and compare it with SDL_mixer's own channel state. Players
 * share one piece of music per service, so several tests are about which player controls it.
 */
#include "EngineFixture.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateLibrary.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace cg::test {
namespace {

using platform::AudioClipRef;
using platform::AudioService;
using platform::MusicPlayer;

// A power of two is exact in binary floating point, so adding up frames brings no rounding: 64
// steps make exactly one second.
constexpr float kFrame = 1.0f / 64.0f;

// Counts matching errors instead of just finding one, so a test can tell a message logged once
// from one repeated on each play.
std::size_t errorsMentioning(const std::string& fragment) {
  std::size_t n = 0;
  for (const auto& e : platform::log::captured()) {
    if (e.level == platform::log::Level::Error && e.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

class Audio : public EngineFixture {
 protected:
  // Order matters: the base fixture supplies the engine that install() takes, and the service is
  // in place before the player component is added.
  void SetUp() override {
    EngineFixture::SetUp();
    platform::Resources::shared().addRoot(CG_TEST_SOURCE_DIR "/tests/platform/audio/assets");
    platform::registerAudioComponents(platform::ComponentRegistry::shared());
    m_audio = AudioService::install(engine(), platform::AudioSettings{.silent = true});
    m_object = scene().createObject("SoundMgr");
    m_player = m_object->addComponent<MusicPlayer>();
  }
  // Takes things down in reverse: the scene goes while the service still exists, so a player that
  // is still playing can be shut down against a live service, and the engine goes last.
  void TearDown() override {
    engine().shutdownScene();
    m_audio.reset();
    EngineFixture::TearDown();
  }

  std::unique_ptr<AudioService> m_audio;
  // Both pointers are borrowed from the scene and dangle once TearDown has shut it down.
  platform::SceneObject* m_object = nullptr;
  MusicPlayer* m_player = nullptr;
};

TEST_F(Audio, GeneratedClipsLoadOnceByAnySpellingOfTheirPath) {
  for (const char* name : {"music_menu", "music_battle", "sfx_shoot_blaster", "sfx_shoot_scatter", "sfx_shoot_longshot",
                           "sfx_shoot_thumper", "sfx_ice", "sfx_mob_shoot", "sfx_boss_shoot", "sfx_turret", "sfx_sword",
                           "sfx_explosion", "sfx_pickup_gold", "sfx_pickup_mana", "sfx_ui_click", "sfx_crystal_hit"}) {
    const platform::AudioClip* clip = m_audio->clip(std::string("Audio/") + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->duration(), 0.04f) << name;
    // The same pointer for a lower-case folder, a backslash or no folder at all shows that the
    // spellings lead to one loaded clip, not to equal copies.
    EXPECT_EQ(m_audio->clip(std::string("audio\\") + name), clip) << name;
    EXPECT_EQ(m_audio->clip(name), clip) << name;
  }
  EXPECT_NEAR(m_audio->clip("Audio/music_menu")->duration(), 24.0f, 0.01f);
  EXPECT_NEAR(m_audio->clip("Audio/music_battle")->duration(), 30.0f, 0.01f);
  EXPECT_NEAR(m_audio->clip("Audio/Tone")->duration(), 1.0f, 0.01f);  // OGG, measured without a device
  EXPECT_EQ(platform::log::errorCount(), 0u);
}

TEST_F(Audio, MissingOrBrokenClipIsLoggedOnceByPathAndPlaysAsSilence) {
  struct Case {
    const char* path;
    const char* says;
  };
  for (const Case& c : {Case{"Audio/NoSuchClip", "not found"}, Case{"Audio/Broken", "cannot be decoded"},
                        Case{"Audio/NotAudio", "cannot be decoded"}}) {
    // Starting each path with an empty log keeps the count below about this path alone.
    platform::log::clearCaptured();
    m_player->setClip(AudioClipRef(c.path));
    m_player->play();
    m_player->play();
    EXPECT_FALSE(m_player->isPlaying()) << c.path;
    // One setClip and two plays have asked for the clip by now, yet a single error is expected, so
    // a failed load is remembered.
    EXPECT_EQ(errorsMentioning(c.path), 1u) << c.path;
    EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, c.says)) << c.path;
    const auto shots = m_audio->oneShotCount();
    // A one-shot with an unusable clip is dropped before it is counted.
    m_audio->playClipAtPoint(AudioClipRef(c.path), glm::vec3(0.0f));
    EXPECT_EQ(m_audio->oneShotCount(), shots) << c.path;
  }
  // A path that climbs out of the asset folder yields no clip.
  EXPECT_EQ(m_audio->clip("../outside"), nullptr);
}

TEST_F(Audio, DisablingStopsTheMusicAtOnceAndKeepsTheClip) {
  m_player->setClip(AudioClipRef("Audio/music_menu"));
  m_player->play();
  ASSERT_TRUE(m_player->isPlaying());
  ASSERT_NE(m_audio->musicClip(), nullptr);
  EXPECT_EQ(m_audio->musicClip()->path(), "Audio/music_menu");

  m_player->setEnabled(false);
  EXPECT_FALSE(m_player->isPlaying());
  // The player and the service are asked separately: the first reports its own view, the second
  // whether music is still running at all.
  EXPECT_FALSE(m_audio->musicPlaying());
  EXPECT_EQ(m_player->clip().path(), "Audio/music_menu");

  // While off, the clip can change but nothing is heard.
  m_player->setClip(AudioClipRef("Audio/music_battle"));
  m_player->play();
  step(10, kFrame);
  EXPECT_FALSE(m_audio->musicPlaying());
  // Still the one start from the top of the test, so play() on a disabled player neither starts
  // music nor queues a start for later.
  EXPECT_EQ(m_audio->musicStarts(), 1u);

  // Back on without play-on-enable: silent until asked; then the battle clip from the top.
  m_player->setEnabled(true);
  EXPECT_FALSE(m_player->isPlaying());
  m_player->play();
  EXPECT_TRUE(m_player->isPlaying());
  EXPECT_EQ(m_audio->musicClip()->path(), "Audio/music_battle");
  // No frame has passed since play(), so the position must be exactly zero; anything else would
  // mean the clip resumed.
  EXPECT_DOUBLE_EQ(m_audio->musicPosition(), 0.0);

  // With play-on-enable, switching back on resumes the set clip by itself.
  m_player->setPlayOnEnable(true);
  m_player->setEnabled(false);
  m_player->setEnabled(true);
  EXPECT_TRUE(m_player->isPlaying());
  EXPECT_EQ(m_audio->musicClip()->path(), "Audio/music_battle");

  // Deactivating the object stops it too.
  m_object->setActive(false);
  EXPECT_FALSE(m_audio->musicPlaying());
}

TEST_F(Audio, PlayStartsFromTheBeginningEvenWhenAlreadyPlaying) {
  m_player->setClip(AudioClipRef("Audio/music_menu"));
  m_player->play();
  step(128, kFrame);
  // 128 frames of 1/64 s make 2 seconds.
  EXPECT_NEAR(m_audio->musicPosition(), 2.0, 1e-6);
  m_player->play();
  EXPECT_DOUBLE_EQ(m_audio->musicPosition(), 0.0);
  // A restart of the same clip counts as a new start.
  EXPECT_EQ(m_audio->musicStarts(), 2u);
  // The loop goes round (24 s) and keeps playing; music follows real time, not game time.
  engine().clock().setTimeScale(0.1f);
  // 1600 frames are 25 real seconds from the restart above, and 25 - 24 leaves position 1. Were
  // the 0.1 time scale applied, only 2.5 seconds would have passed.
  step(64 * 25, kFrame);
  EXPECT_TRUE(m_player->isPlaying());
  EXPECT_NEAR(m_audio->musicPosition(), 1.0, 1e-3);
}

TEST_F(Audio, MusicThatDoesNotLoopEndsWithItsClip) {
  m_player->setLoop(false);
  m_player->setClip(AudioClipRef("Audio/sfx_pickup_mana"));  // 0.42 s
  m_player->play();
  // 16 frames are 0.25 s, short of the clip's 0.42 s; the next 16 reach 0.5 s and pass its end.
  step(16, kFrame);
  EXPECT_TRUE(m_player->isPlaying());
  step(16, kFrame);
  EXPECT_FALSE(m_player->isPlaying());
}

// The service plays one piece of music at a time, and the player that started it last controls it.
// Calls from the player that lost it must change neither the playback nor the volume.
TEST_F(Audio, OnePlayerCannotStopMusicAnotherStarted) {
  auto* other = scene().createObject("Other")->addComponent<MusicPlayer>();
  m_player->setClip(AudioClipRef("Audio/music_menu"));
  other->setClip(AudioClipRef("Audio/music_battle"));
  m_player->play();
  other->play();
  // The second play() took the music over, so the first player no longer counts as playing
  // although nobody stopped it.
  EXPECT_FALSE(m_player->isPlaying());
  m_player->setEnabled(false);
  EXPECT_TRUE(other->isPlaying());
  other->setVolume(0.25f);
  EXPECT_FLOAT_EQ(m_audio->musicVolume(), 0.25f);
  m_player->setVolume(0.9f);  // not its music: no change
  EXPECT_FLOAT_EQ(m_audio->musicVolume(), 0.25f);
}

TEST_F(Audio, TemplateFieldsSetThePlayerAndBadClipFieldsAreRejected) {
  std::string error;
  auto tree = platform::TemplateLibrary::shared().buildFromText(
      R"({ "name": "Sound", "components": [ { "type": "MusicPlayer", "fields": {
             "clip": "Audio/music_menu", "loop": true, "volume": 0.5, "playOnEnable": true } } ] })",
      "test", &error);
  ASSERT_NE(tree, nullptr) << error;
  // The built tree is not part of the scene until it is adopted; adoption hands over ownership and
  // leaves the player running, as playOnEnable asks.
  platform::SceneObject* sound = scene().adopt(std::move(tree));
  auto* player = sound->getComponent<MusicPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(m_audio->musicVolume(), 0.5f);

  EXPECT_EQ(
      platform::TemplateLibrary::shared().buildFromText(
          R"({ "name": "Bad", "components": [ { "type": "MusicPlayer", "fields": { "clip": 7 } } ] })", "bad", &error),
      nullptr);
  // The message has to name the offending field, so that a template's writer can find it.
  EXPECT_NE(error.find("clip"), std::string::npos) << error;

  // A missing clip in a template is reported when the template loads, not on first play.
  platform::log::clearCaptured();
  // This tree is never adopted and its player never plays, so the error can only come from
  // building it.
  auto quiet = platform::TemplateLibrary::shared().buildFromText(
      R"({ "name": "Quiet", "components": [ { "type": "MusicPlayer", "fields": { "clip": "Audio/Gone" } } ] })",
      "quiet", &error);
  EXPECT_NE(quiet, nullptr);
  EXPECT_EQ(errorsMentioning("Audio/Gone"), 1u);
}

// One shot and what is expected of it, with the listener at x = 0, y = 0. The gains in the table
// fit a straight fall from full volume at 8 units to silence at 24: 16 units give 0.5 and 20 give
// 0.25, each multiplied by the shot's own volume. panSign is -1 for left, 0 for centre and 1 for
// right.
struct OneShotCase {
  glm::vec3 at;
  float volume;
  float gain;
  float panSign;
};

TEST_F(Audio, OneShotsRollOffWithDistanceFromTheListenerInTheScreenPlane) {
  platform::SceneObject* camera = scene().createObject("Camera");
  camera->transform().setPosition(glm::vec3(0.0f, 0.0f, -10.0f));
  camera->addComponent<platform::AudioListener>();
  const AudioClipRef shot("Audio/sfx_shoot_blaster");
  for (const OneShotCase& c :
       {OneShotCase{{0, 0, 0}, 1.0f, 1.0f, 0.0f}, OneShotCase{{0, 0, -7}, 1.0f, 1.0f, 0.0f},  // depth is ignored
        OneShotCase{{8, 0, 0}, 1.0f, 1.0f, 1.0f}, OneShotCase{{16, 0, 0}, 1.0f, 0.5f, 1.0f},
        OneShotCase{{0, -16, 0}, 0.5f, 0.25f, 0.0f}, OneShotCase{{-20, 0, 0}, 1.0f, 0.25f, -1.0f},
        OneShotCase{{30, 0, 0}, 1.0f, 0.0f, 1.0f}}) {
    const auto count = m_audio->oneShotCount();
    m_audio->playClipAtPoint(shot, c.at, c.volume);
    // Even the shot at 30 units, whose gain is 0, is counted as played.
    EXPECT_EQ(m_audio->oneShotCount(), count + 1);
    const auto& last = m_audio->lastOneShot();
    EXPECT_EQ(last.clip, shot.get());
    EXPECT_NEAR(last.gain, c.gain, 1e-5) << c.at.x << "," << c.at.y;
    // Subtracting the two comparisons gives -1, 0 or 1, so the side is checked while the amount of
    // panning is left open.
    EXPECT_EQ((last.pan > 0.0f) - (last.pan < 0.0f), static_cast<int>(c.panSign)) << c.at.x << "," << c.at.y;
  }
  // The listener follows its object; without one, clips play at their own volume.
  camera->transform().setPosition(glm::vec3(16.0f, 0.0f, -10.0f));
  // The clip now sits at the listener's own x and y, so it plays in full; measured from the old
  // place its gain would be 0.5.
  m_audio->playClipAtPoint(shot, glm::vec3(16.0f, 0.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(m_audio->lastOneShot().gain, 1.0f);
  camera->destroy();
  // Destruction takes effect at the end of a frame, so one step is needed before the listener is
  // gone.
  step(1, kFrame);
  // With a listener at this distance the clip would be silent, so a gain of 0.7 shows that
  // roll-off is skipped.
  m_audio->playClipAtPoint(shot, glm::vec3(100.0f, 0.0f, 0.0f), 0.7f);
  EXPECT_FLOAT_EQ(m_audio->lastOneShot().gain, 0.7f);
}

TEST_F(Audio, ThePlayersMasterVolumesScaleMusicAndEveryOneShotOnTopOfTheirOwnVolumes) {
  m_player->setClip(AudioClipRef("Audio/music_menu"));
  m_player->setVolume(0.8f);
  m_player->play();
  m_audio->setMusicMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(m_audio->musicVolume(), 0.8f);  // what the player asked for stays
  // The heard volume is the product of the two: 0.8 * 0.5 = 0.4, and 0.6 * 0.5 = 0.3 after the
  // player's change.
  EXPECT_FLOAT_EQ(m_audio->musicHeardVolume(), 0.4f);
  m_player->setVolume(0.6f);
  EXPECT_FLOAT_EQ(m_audio->musicHeardVolume(), 0.3f);
  // Out-of-range values must end up inside 0 to 1. NaN compares false with everything, so storing
  // it would fail both checks.
  for (const float bad : {-1.0f, 7.0f, std::nanf("")}) {
    m_audio->setMusicMasterVolume(bad);
    EXPECT_GE(m_audio->musicMasterVolume(), 0.0f);
    EXPECT_LE(m_audio->musicMasterVolume(), 1.0f);
  }

  // One-shots: after the roll-off; an interface clip is centred and never rolls off.
  platform::SceneObject* camera = scene().createObject("Camera");
  camera->addComponent<platform::AudioListener>();
  m_audio->setSoundMasterVolume(0.5f);
  const AudioClipRef shot("Audio/sfx_shoot_blaster");
  m_audio->playClipAtPoint(shot, glm::vec3(16.0f, 0.0f, 0.0f), 1.0f);
  // 16 units give a roll-off of 0.5, and the master volume halves that to 0.25.
  EXPECT_NEAR(m_audio->lastOneShot().gain, 0.25f, 1e-5);
  const auto count = m_audio->oneShotCount();
  m_audio->playClip(m_audio->clip("Audio/sfx_ui_click"), 0.8f);
  EXPECT_EQ(m_audio->oneShotCount(), count + 1);
  // No roll-off here, just 0.8 * 0.5.
  EXPECT_NEAR(m_audio->lastOneShot().gain, 0.4f, 1e-5);
  EXPECT_EQ(m_audio->lastOneShot().pan, 0.0f);
  // A null clip is accepted and ignored, leaving the count as it was.
  m_audio->playClip(nullptr);
  EXPECT_EQ(m_audio->oneShotCount(), count + 1);
}

// The SDL2_mixer back end on SDL's dummy driver: a device that opens anywhere and is
// never heard. It must decode every clip (OGG too) and drive the same state.
TEST_F(Audio, MutingSilencesTheDeviceUntilEveryOwnerLetsGoAndKeepsTheMusicsVolume) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver variable must be set before this call, since SDL reads it when audio is opened.
  // From here on the player talks to this service, not to the fixture's silent one.
  auto device = AudioService::install(engine(), platform::AudioSettings{.silent = false});
  ASSERT_FALSE(device->silent()) << "SDL2_mixer did not open the dummy audio device";
  const int musicChannel = 0;
  m_player->setClip(AudioClipRef("Audio/music_menu"));
  m_player->setVolume(0.5f);
  m_player->play();
  // Passing -1 makes Mix_Volume report the channel's volume without changing it.
  EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME / 2);
  // Mute owners are told apart by address, so these two variables only supply distinct addresses
  // and their values do not matter.
  const int pause = 0, window = 0;
  device->setMuted(&pause, true);
  device->setMuted(&window, true);
  device->setMuted(&window, true);  // once per owner
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);
  m_player->setVolume(0.25f);  // the player's choice is kept, not heard
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);
  EXPECT_FLOAT_EQ(device->musicVolume(), 0.25f);
  const auto shots = device->oneShotCount();
  device->playClipAtPoint(AudioClipRef("Audio/sfx_shoot_blaster"), glm::vec3(0.0f));
  // Muting does not drop one-shots; they are still counted while the device is silent.
  EXPECT_EQ(device->oneShotCount(), shots + 1);
  // One release undoes both calls made for this owner, and the other owner still holds the mute.
  device->setMuted(&window, false);
  EXPECT_TRUE(device->muted());
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);
  device->setMuted(&pause, false);
  EXPECT_FALSE(device->muted());
  // The volume set during the mute, 0.25, comes into effect now, not the 0.5 from before it.
  EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME / 4);
  EXPECT_TRUE(m_player->isPlaying());
  // The music is stopped while its device still exists; after the reset the player has only the
  // fixture's service to turn to.
  m_player->setEnabled(false);
  device.reset();
}

TEST_F(Audio, RealBackEndPlaysMusicAndOneShotsOnTheDummyDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = AudioService::install(engine(), platform::AudioSettings{.silent = false});
  ASSERT_FALSE(device->silent()) << "SDL2_mixer did not open the dummy audio device";
  ASSERT_EQ(AudioService::current(), device.get());
  for (const char* name : {"Audio/music_menu", "Audio/sfx_shoot_scatter", "Audio/Tone"}) {
    const auto* clip = device->clip(name);
    ASSERT_NE(clip, nullptr) << name;
    // Both back ends must agree on the length, since the silent one measures clips without a
    // device.
    EXPECT_NEAR(clip->duration(), m_audio->clip(name)->duration(), 0.01f) << name;
  }
  platform::log::clearCaptured();
  EXPECT_EQ(device->clip("Audio/Broken"), nullptr);
  // The fixture's service has not been asked for this clip here, so the single error belongs to
  // the device's own decoding.
  EXPECT_EQ(errorsMentioning("Audio/Broken"), 1u);

  m_player->setClip(AudioClipRef("Audio/music_menu"));
  m_player->play();
  EXPECT_TRUE(m_player->isPlaying());
  // Asks for more shots at once than there are channels, to see whether the surplus pushes out the
  // music.
  for (int i = 0; i < 40; ++i)
    device->playClipAtPoint(AudioClipRef("Audio/sfx_shoot_blaster"), glm::vec3(0.0f));  // > channels
  EXPECT_TRUE(m_player->isPlaying());  // one-shots never take the music channel
  m_player->setEnabled(false);
  EXPECT_FALSE(m_player->isPlaying());
  m_player->setEnabled(true);
  // Destroying the newer service makes the one installed before it current again.
  device.reset();
  EXPECT_EQ(AudioService::current(), m_audio.get());
}

}  // namespace
}  // namespace cg::test
