/*
 * Checks that the player's settings take effect at once and survive a restart. The tests put
 * values in the preference store or click the rows of the settings screen, then compare the
 * screen, the sound and feedback classes, the audio service and the store. A restart builds the
 * game again from what was stored, so screens are looked up anew after it instead of through older
 * references. The store is shared and is emptied before each test; values that must be there at
 * start-up are written before the launch or restart.
 */
#include "GameFixture.h"
#include "PBHandlerBattleCache.pb.h"
#include "actors/CameraFollow.h"
#include "config/MultiLanguage.h"
#include "core/HandlerMgr.h"
#include "fx/FeedbackSettings.h"
#include "fx/ScreenShake.h"
#include "fx/SoundMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/MessageText.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/battle/UISetting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cg::test {
namespace {

using platform::AudioService;
using platform::Button;
using platform::PrefsStore;
using platform::SceneObject;
using platform::TextLabel;

// Compared with the path of the clip in the player or the audio service, so these have to match
// the resource paths exactly.
constexpr const char* kMenuMusic = "Audio/music_menu";
constexpr const char* kBattleMusic = "Audio/music_battle";

class Settings : public GameFixture {
 protected:
  // Emptied after the base set-up, so each test begins with the defaults and not with a switch or
  // volume left by another.
  void SetUp() override {
    GameFixture::SetUp();
    PrefsStore::shared().deleteAll();
  }
  /// Starts the game as a launch does: the scene, then the first frame (the menu).
  void launch() {
    buildScene();
    step();
  }
  static AudioService& audio() { return *AudioService::current(); }
  /// The track the music player holds, heard or not.
  static std::string heldTrack() {
    // The player sits on the same object as SoundMgr. Without a clip the answer is an empty
    // string, which also keeps the path from being read through null.
    const auto* player = SoundMgr::Instance()->getComponent<platform::MusicPlayer>();
    return player->clip().get() ? player->clip().get()->path() : std::string();
  }
  /// The track heard now, or "" for silence.
  static std::string heardTrack() {
    // Asks the audio service, not the player: a track that is held while the music is off gives ""
    // here and its path in heldTrack.
    return audio().musicPlaying() && audio().musicClip() ? audio().musicClip()->path() : std::string();
  }
  // Needs the menu to exist, so launch or a restart has to come first. After a restart it has to
  // be called again.
  static SceneObject& menuObject() { return *UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT); }
  static Button& menuButton(std::string_view name) {
    SceneObject* object = menuObject().find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->getComponent<Button>();
  }
  /// Opens the settings as a player does, from the menu's button.
  UISetting& openSettings() {
    menuButton("BtnSetting").click();
    step();
    auto* screen = dynamic_cast<UISetting*>(UIMgr::Instance()->findUI(UIMgr::UI_NAME_SETTING));
    // The fatal assertions of the test library need a function that returns void, so a helper
    // returning a reference can use just the EXPECT form.
    EXPECT_TRUE(screen && screen->gameObject().activeSelf());
    return *screen;
  }
  static std::string text(SceneObject& root, std::string_view path) {
    SceneObject* object = root.find(path);
    EXPECT_NE(object, nullptr) << path;
    // A missing path is reported by name and gives an empty text, so the test goes on to its other
    // checks.
    return object ? object->getComponent<TextLabel>()->text() : std::string();
  }
  // The colour lies on the image beside the button, and it is how the screen marks the chosen
  // option.
  static glm::vec4 imageColor(const platform::Ref<Button>& button) {
    return button->getComponent<platform::Image>()->color();
  }
};

TEST_F(Settings, TheStoredSwitchDecidesWhetherMusicIsHeardFromTheFirstFrame) {
  // No value, 1: on. Anything else: off, the menu's track still held for later.
  const struct {
    std::optional<int> stored;
    bool bOpen;
  } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
    // Emptied for every case, so that the first one really has no value and no case sees the one
    // before. The restart must follow the write, because the switch is read at start-up.
    PrefsStore::shared().deleteAll();
    if (c.stored) PrefsStore::shared().setInt(SoundMgr::m_strSoundOpen, *c.stored);
    restartGame();
    step();
    EXPECT_EQ(SoundMgr::Instance()->BSoundOpen(), c.bOpen);
    EXPECT_EQ(heldTrack(), kMenuMusic);
    EXPECT_EQ(heardTrack(), c.bOpen ? kMenuMusic : "");
  }
}

// Compares the held track with the heard one through a whole round: menu, run, switch off, menu,
// switch on. The counts of music starts show that a track was begun anew, which its path alone
// cannot tell.
TEST_F(Settings, TheMusicFollowsTheSwitchAcrossRunsAndBackToTheMenu) {
  launch();
  ASSERT_EQ(heardTrack(), kMenuMusic);
  const auto starts = audio().musicStarts();

  menuButton("BtnStart").click();
  step();
  EXPECT_EQ(heardTrack(), kBattleMusic);
  // Exactly one start: entering the run must not begin the battle track twice.
  EXPECT_EQ(audio().musicStarts(), starts + 1);

  // Off during the run: silence at once; the battle track stays held.
  SoundMgr::Instance()->setBSoundOpen(false);
  EXPECT_EQ(heardTrack(), "");
  EXPECT_EQ(heldTrack(), kBattleMusic);
  // The fallback of -1 sets a stored 0 apart from a value that was never written.
  EXPECT_EQ(PrefsStore::shared().getInt(SoundMgr::m_strSoundOpen, -1), 0);

  // Back to the menu while off: the menu's track is set, nothing is heard.
  UIMgr::Instance()->hideUI(UIMgr::UI_NAME_BATTLE);
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_START_SELECT);
  step();
  EXPECT_EQ(heldTrack(), kMenuMusic);
  EXPECT_EQ(heardTrack(), "");

  // On again: the held track plays from its beginning; a new menu show restarts it.
  SoundMgr::Instance()->setBSoundOpen(true);
  EXPECT_EQ(heardTrack(), kMenuMusic);
  // Counted after the switch is on, so the start that the switch itself caused is not part of the
  // next check.
  const auto afterOn = audio().musicStarts();
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_START_SELECT);
  EXPECT_EQ(audio().musicStarts(), afterOn + 1);
  EXPECT_EQ(heardTrack(), kMenuMusic);
}

TEST_F(Settings, ResumingTheSuspendedRunPlaysTheBattleMusic) {
  launch();
  // The run is written to the store as text and the game restarted, so that the menu finds it as a
  // suspended run.
  PrefsStore::shared().setString(HandlerMgr::m_strBattleCache, persist::writeMessageText(makeRestorableRun()));
  step();
  restartGame();
  step();
  ASSERT_EQ(heardTrack(), kMenuMusic);
  const auto starts = audio().musicStarts();
  menuButton("BtnLastBattle").click();
  step();
  // Level 7 comes from the stored run, so the resume has taken place before the music is checked.
  ASSERT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 7);
  EXPECT_EQ(heardTrack(), kBattleMusic);
  EXPECT_EQ(audio().musicStarts(), starts + 1);
}

TEST_F(Settings, TheSoundButtonsSwitchTheMusicShowTheChoiceAndAreRemembered) {
  launch();
  UISetting& screen = openSettings();
  EXPECT_EQ(imageColor(screen.m_btnSoundOpen), glm::vec4(1, 1, 1, 1));
  // The choice not taken is dimmed in colour and keeps its full alpha; the language buttons
  // further down fade by alpha instead.
  EXPECT_EQ(imageColor(screen.m_btnSoundClose), glm::vec4(0.5f, 0.5f, 0.5f, 1));

  screen.m_btnSoundClose->click();
  EXPECT_EQ(heardTrack(), "");
  EXPECT_EQ(imageColor(screen.m_btnSoundOpen), glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(imageColor(screen.m_btnSoundClose), glm::vec4(1, 1, 1, 1));
  step();

  restartGame();
  step();
  // The switch is checked before the settings are opened, so the stored value has worked without
  // any help from the screen.
  EXPECT_FALSE(SoundMgr::Instance()->BSoundOpen());
  EXPECT_EQ(heardTrack(), "");
  // Turned on again from the screen, the menu music is heard.
  openSettings().m_btnSoundOpen->click();
  EXPECT_EQ(heardTrack(), kMenuMusic);
}

TEST_F(Settings, ALanguageChoiceRelocalisesEveryShownScreenAndIsRememberedAcrossARestart) {
  // Written before the launch, so the menu is built in Chinese and the change to English below is
  // a real one.
  PrefsStore::shared().setInt(MultiLanguage::c_prefLanguageIndex, MultiLanguage::c_chinese);
  launch();
  ASSERT_NE(MultiLanguage::Instance().findTexts("UIStartSelect_Title"), nullptr);
  // A copy: the restart below loads the configuration again.
  const MultiLanguage::Texts title = *MultiLanguage::Instance().findTexts("UIStartSelect_Title");
  UISetting& screen = openSettings();
  SceneObject& menu = menuObject();
  // The menu fills this price in itself. It is kept for comparison, since a change of language
  // writes the labels again and could lose it.
  const std::string price = text(menu, "BtnUpGrade/Cost");
  ASSERT_NE(price, "0") << "the free gun's upgrade has a price";
  ASSERT_EQ(text(menu, "Title"), title[MultiLanguage::c_chinese]);
  EXPECT_FLOAT_EQ(imageColor(screen.m_btnChinese).a, 1.0f);
  EXPECT_FLOAT_EQ(imageColor(screen.m_btnEnglish).a, 0.5f);

  // The language already chosen: nothing changes.
  screen.m_btnChinese->click();
  EXPECT_EQ(MultiLanguage::CurrLanguageIndex(), MultiLanguage::c_chinese);

  screen.m_btnEnglish->click();
  EXPECT_EQ(MultiLanguage::CurrLanguageIndex(), MultiLanguage::c_english);
  EXPECT_EQ(PrefsStore::shared().getInt(MultiLanguage::c_prefLanguageIndex, -1), MultiLanguage::c_english);
  // The menu lies behind the settings and changes with the click, without a frame in between.
  EXPECT_EQ(text(menu, "Title"), title[MultiLanguage::c_english]);
  EXPECT_EQ(text(screen.gameObject(), "Panel/Title"), MultiLanguage::LC("UISetting_Title"));
  EXPECT_EQ(text(screen.gameObject(), "Panel/Rows/UISetting_MusicVolume/Label"), "Music volume");
  EXPECT_EQ(text(screen.gameObject(), "Panel/Rows/UISetting_MusicVolume/Value"), "100%");
  // What the screens had filled in is filled in again, not their template texts.
  EXPECT_EQ(text(menu, "BtnUpGrade/Cost"), price);
  EXPECT_FLOAT_EQ(imageColor(screen.m_btnChinese).a, 0.5f);
  EXPECT_FLOAT_EQ(imageColor(screen.m_btnEnglish).a, 1.0f);
  step();

  restartGame();
  step();
  EXPECT_EQ(MultiLanguage::CurrLanguageIndex(), MultiLanguage::c_english);
  EXPECT_EQ(text(menuObject(), "Title"), title[MultiLanguage::c_english]);
  EXPECT_EQ(text(openSettings().gameObject(), "Panel/Rows/SoundRow/Label"), "Music");
}

// Sets one volume by its slider and the other by its step buttons, then restarts to see both come
// back from the store.
TEST_F(Settings, VolumesAreSetByTheirRowsRememberedAndAppliedAtStartUp) {
  launch();
  UISetting& screen = openSettings();
  SceneObject& music = *screen.gameObject().find("Panel/Rows/UISetting_MusicVolume");
  SceneObject& sound = *screen.gameObject().find("Panel/Rows/UISetting_SoundVolume");
  // The track's own volume. The player's setting multiplies it, so at 40 the music is heard at 0.4
  // of this value.
  const float trackVolume = audio().musicVolume();

  // The slider works in percent, from which the audio service gets a factor: 40 becomes 0.4.
  music.find("Slider")->getComponent<platform::Slider>()->setValue(40.0f);
  EXPECT_EQ(SoundMgr::Instance()->MusicVolume(), 40);
  EXPECT_FLOAT_EQ(audio().musicHeardVolume(), trackVolume * 0.4f);
  EXPECT_EQ(text(music, "Value"), "40%");
  // The steps stop at the ends.
  Button& more = *sound.find("BtnMore")->getComponent<Button>();
  Button& less = *sound.find("BtnLess")->getComponent<Button>();
  more.click();
  EXPECT_EQ(SoundMgr::Instance()->SoundVolume(), 100);
  // Each click takes off 10, so seven clicks lead from 100 to 30.
  for (int i = 0; i < 7; ++i) less.click();
  EXPECT_EQ(SoundMgr::Instance()->SoundVolume(), 30);
  EXPECT_EQ(text(sound, "Value"), "30%");
  // The interface's own click is played at the sound volume.
  more.click();
  // This click raised the volume from 30 to 40, and its own sound already plays at the new value,
  // 0.4.
  EXPECT_FLOAT_EQ(audio().lastOneShot().gain, 0.4f);
  EXPECT_EQ(audio().lastOneShot().clip->path(), "Audio/sfx_ui_click");
  // The switch still silences the music whatever its volume.
  screen.m_btnSoundClose->click();
  EXPECT_EQ(heardTrack(), "");
  step();

  restartGame();
  // No frame has been stepped since the restart, so the stored volumes have to be applied during
  // start-up itself.
  EXPECT_EQ(PrefsStore::shared().getInt(SoundMgr::c_strMusicVolume, -1), 40);
  EXPECT_FLOAT_EQ(audio().musicMasterVolume(), 0.4f);
  EXPECT_FLOAT_EQ(audio().soundMasterVolume(), 0.4f);
  step();
  EXPECT_EQ(text(*openSettings().gameObject().find("Panel/Rows/UISetting_SoundVolume"), "Value"), "40%");
}

// The range is 0 to 100: 250 becomes 100 and -3 becomes 0. The log names the value as it was
// stored, not the clamped one.
TEST_F(Settings, AStoredVolumeOutsideItsRangeIsClampedAndLogged) {
  PrefsStore::shared().setInt(SoundMgr::c_strMusicVolume, 250);
  PrefsStore::shared().setInt(SoundMgr::c_strSoundVolume, -3);
  launch();
  EXPECT_EQ(SoundMgr::Instance()->MusicVolume(), 100);
  EXPECT_EQ(SoundMgr::Instance()->SoundVolume(), 0);
  EXPECT_FLOAT_EQ(audio().soundMasterVolume(), 0.0f);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "\"musicVolume\" 250"));
}

// A row added later takes the next place of the grid, is localised, and writes what
// the player picks through its owner.
int g_testToggle = 1;
// Adds the same row twice and checks it by index, since the two share one label. The count before
// the first addition is also the index of the first new row.
TEST_F(Settings, ANewRowIsOneEntryLaidOutAfterTheOthers) {
  launch();
  UISetting& screen = openSettings();
  const std::size_t before = screen.rowCount();
  const float panelHeight = screen.m_panel->sizeDelta().y;
  // A row brings its own way to read and write its value. These lambdas capture nothing, so the
  // value they work on has to live outside the test function.
  const SettingRow row{SettingRow::Kind::TOGGLE, "UISetting_Music", [] { return g_testToggle; },
                       [](int value) { g_testToggle = value; }};
  SceneObject* object = screen.addRow(row);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(screen.rowCount(), before + 1);
  EXPECT_EQ(screen.rowObject(before), object);
  EXPECT_EQ(text(*object, "Label"), MultiLanguage::LC("UISetting_Music"));
  // Two to a line: a row takes the second place of a line, or opens a new line and the
  // panel grows. Two rows more show both, whichever count the screen has.
  SceneObject* second = screen.addRow(row);
  ASSERT_NE(second, nullptr);
  const auto at = [&screen](std::size_t i) { return screen.rowObject(i)->getComponent<platform::RectLayout>(); };
  // Of two indices in a row, one is even and opens a line, the other is odd and fills one. With 12
  // rows before, 12 opens a line and 13 joins it; with 13 before, 13 joins row 12 and 14 opens the
  // next.
  for (const std::size_t i : {before, before + 1}) {
    SCOPED_TRACE(i);
    // Rows 0 and 1 give the two columns, so every later row must share its x with one of them.
    EXPECT_EQ(at(i)->anchoredPosition().x, at(i % 2)->anchoredPosition().x);
    if (i % 2 == 0) {
      // Y grows upwards, so a lower line has the smaller value.
      EXPECT_LT(at(i)->anchoredPosition().y, at(i - 1)->anchoredPosition().y);
    } else {
      EXPECT_EQ(at(i)->anchoredPosition().y, at(i - 1)->anchoredPosition().y);
    }
  }
  // Whichever place the first new row took, the two together opened one line, so the panel must
  // have grown.
  EXPECT_GT(screen.m_panel->sizeDelta().y, panelHeight);

  auto* off = object->find("BtnOff")->getComponent<Button>();
  off->click();
  EXPECT_EQ(g_testToggle, 0);
  // The button is lit after the click, so the row has shown its new value without a frame being
  // stepped.
  EXPECT_EQ(off->getComponent<platform::Image>()->color(), glm::vec4(1, 1, 1, 1));
  object->find("BtnOn")->getComponent<Button>()->click();
  // This also leaves the shared variable at 1, the value it started with.
  EXPECT_EQ(g_testToggle, 1);
}

// Goes through the whole table of switches, so a row added there is covered without a change here.
// Each one is moved away from its default, because a switch still at its default could not show
// that it was stored.
TEST_F(Settings, EachFeedbackRowShowsAndSetsItsSwitchRememberedAcrossAReopen) {
  launch();
  UISetting& screen = openSettings();
  for (const FeedbackSettings::Row& row : FeedbackSettings::c_rows) {
    SCOPED_TRACE(row.labelKey);
    SceneObject* object = screen.gameObject().find("Panel/Rows/" + std::string(row.labelKey));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(text(*object, "Label"), MultiLanguage::LC(row.labelKey));
    auto* on = object->find("BtnOn")->getComponent<Button>();
    auto* off = object->find("BtnOff")->getComponent<Button>();
    // The stored default is what the row shows at first.
    EXPECT_EQ(on->getComponent<platform::Image>()->color(),
              row.byDefault ? glm::vec4(1, 1, 1, 1) : glm::vec4(0.5f, 0.5f, 0.5f, 1));
    (row.byDefault ? off : on)->click();
    EXPECT_EQ(FeedbackSettings::enabled(row.toggle), !row.byDefault);
    EXPECT_EQ(PrefsStore::shared().getInt(row.prefKey, -1), row.byDefault ? 0 : 1);
  }
  step();

  restartGame();
  step();
  UISetting& again = openSettings();
  for (const FeedbackSettings::Row& row : FeedbackSettings::c_rows) {
    SCOPED_TRACE(row.labelKey);
    // Compared with the default turned round: a restart that lost the stored value would fall back
    // to the default and fail here.
    EXPECT_EQ(FeedbackSettings::enabled(row.toggle), !row.byDefault);
    const auto* on = again.gameObject().find("Panel/Rows/" + std::string(row.labelKey) + "/BtnOn");
    EXPECT_EQ(on->getComponent<platform::Image>()->color(),
              row.byDefault ? glm::vec4(0.5f, 0.5f, 0.5f, 1) : glm::vec4(1, 1, 1, 1));
  }
}

// No frame is stepped between the shakes, so the amount does not fade in between and can be
// compared exactly.
TEST_F(Settings, TheLowEffectsRowTakesEffectOnTheNextShakeAndFragments) {
  launch();
  UISetting& screen = openSettings();
  SceneObject& preset = *screen.gameObject().find("Panel/Rows/Setting_LowEffects");
  CameraFollow* rig = CameraFollow::Instance();
  ASSERT_NE(rig, nullptr);

  rig->shake(ScreenShake::c_crystalHit);
  EXPECT_GT(rig->screenShake().amount(), 0.0f) << "the shake is on by default";
  EXPECT_EQ(FeedbackSettings::particleCount(10), 10u);

  preset.find("BtnOn")->getComponent<Button>()->click();
  // Still above zero from the first shake. With the preset on, another shake must add nothing to
  // it.
  const float before = rig->screenShake().amount();
  rig->shake(ScreenShake::c_crystalHit);
  EXPECT_EQ(rig->screenShake().amount(), before) << "the preset stops the shake whatever its own row says";
  // The preset overrides the shake's own switch without changing it, so turning the preset off
  // brings the player's choice back.
  EXPECT_TRUE(FeedbackSettings::enabled(FeedbackSettings::Toggle::SCREEN_SHAKE));
  // The preset halves the fragments, 10 to 5.
  EXPECT_EQ(FeedbackSettings::particleCount(10), 5u);
  EXPECT_FALSE(FeedbackSettings::afterImages());

  preset.find("BtnOff")->getComponent<Button>()->click();
  rig->shake(ScreenShake::c_crystalHit);
  // Shakes add up, so one that is let through lifts the amount above the earlier value.
  EXPECT_GT(rig->screenShake().amount(), before);
}

TEST_F(Settings, TheShippedRowsFitTheCanvas) {
  launch();
  UISetting& screen = openSettings();
  // Every row, the keys row last, lies inside the panel, and the panel inside 1920×1080.
  const auto panel = platform::RectLayout::placementOf(screen.m_panel->gameObject());
  EXPECT_LE(panel.rect.size().y, 1080.0f);
  ASSERT_NE(screen.gameObject().find("Panel/Rows/Setting_KeyBindings/BtnOpen"), nullptr);
  const std::size_t rows = screen.rowCount();
  // Two rows of the screen are not in the settingRows table, hence the 2. An exact count makes
  // sure that the row measured below is the last one.
  ASSERT_EQ(rows, 2 + settingRows().size());
  const auto* last = screen.rowObject(rows - 1)->getComponent<platform::RectLayout>();
  // The distance from the panel's top to the row's lower edge. Rows are placed downwards from the
  // top with negative y: a centre at -700 and a height of 80 give 740.
  const float lastBottom = -last->anchoredPosition().y + last->sizeDelta().y / 2.0f;
  const auto* close = screen.m_btnClose->getComponent<platform::RectLayout>();
  // The close button is placed upwards from the panel's bottom, so its upper edge is turned into a
  // distance from the top: in a panel of 1000, a centre at 60 and a height of 80 give 1000 - 100 =
  // 900.
  const float closeTop = panel.rect.size().y - (close->anchoredPosition().y + close->sizeDelta().y / 2.0f);
  EXPECT_LT(lastBottom, closeTop) << "the last row stays above the close button";
}

TEST_F(Settings, TheCloseButtonReturnsToTheMenu) {
  launch();
  UISetting& screen = openSettings();
  screen.m_btnClose->click();
  // Closing hides the screen at the click; its object stays, so the reference can still be asked.
  EXPECT_FALSE(screen.gameObject().activeSelf());
  EXPECT_TRUE(menuObject().activeSelf());
  // The whole way from launch to closing must log no error.
  EXPECT_EQ(platform::log::errorCount(), 0u);
}

}  // namespace
}  // namespace cg::test
