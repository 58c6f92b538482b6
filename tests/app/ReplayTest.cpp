/*
 * Tests recording and replaying a run at four levels: the command point that decides what is the
 * player's command, whole sessions of injected input, the text format, and the game started as a
 * separate process. During a recording, commands given inside a source scope reach the journal
 * with their frame and are written to a file. A replay parses that file, restores the store rows
 * and feeds the commands back while live ones are refused. The session tests compare exact values,
 * so the store has to be restored before the scene is built, and the journal has to outlive its
 * time at the command point.
 */
#include "PlayerFixture.h"
#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplaySession.h"
#include "core/CommandPoint.h"
#include "core/HandlerCommand.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "ui/UIMgr.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cg::test {
namespace {

using app::ReplayScript;
using platform::Key;

// Reads in binary so that the text holds the file's exact bytes, which the store comparison and
// the parser tests rely on. A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---------------------------------------------------------------------------------------
// The command point: what counts as the player's command, and what a replay lets through.

struct Seen {
  std::uint64_t frame;
  CommandSource source;
  PlayerCommand command;
};

// Keeps what the command point reports in memory, in order of arrival, so a test can look at
// commands without going through a file.
class CapturingJournal final : public CommandJournal {
 public:
  void recorded(std::uint64_t frame, CommandSource source, const PlayerCommand& command) override {
    // The command comes by reference, so it is copied into the list to be looked at after the
    // call.
    seen.push_back({frame, source, command});
  }
  void sourceDone(std::uint64_t, CommandSource, CommandPoint&) override {}
  std::vector<Seen> seen;
};

class CommandPointTest : public PlayerFixture {
 protected:
  CommandPoint& point() { return *HandlerCommand::Instance()->commandPoint(); }
  glm::vec2 playerPos() const { return glm::vec2(player()->transform().position()); }
};

// A command is recorded when it is given directly under an open source scope. One that the game
// gives by itself, or that follows from another command, runs without being recorded, since a
// replay would otherwise carry it out twice.
TEST_F(CommandPointTest, OnlyASourcesOwnCommandsAreRecordedAndEveryCommandStillRuns) {
  CapturingJournal journal;
  point().setJournal(&journal, CommandPoint::Mode::RECORD);
  HandlerCommand& command = *HandlerCommand::Instance();

  // The game's own call (a screen hiding stops the player): runs, is not the player's.
  command.makePlayerStartMove({1.0f, 0.0f});
  EXPECT_TRUE(journal.seen.empty());

  // A button whose listener gives a command in turn: only the click is the player's.
  platform::SceneObject* object = scene().createObject("Probe Button");
  auto* button = object->addComponent<platform::Button>();
  int clicks = 0;
  const auto token = button->addClickListener([&] {
    ++clicks;
    HandlerCommand::Instance()->makePlayerEndMove();
  });
  {
    // The scope lasts until the end of the block, and the commands given in it are booked to the
    // keyboard.
    const CommandPoint::SourceScope source(CommandSource::KEYBOARD);
    command.makePlayerDoAtk();
    command.makePlayerStartMove({0.0f, -1.0f});
    button->click();
  }
  EXPECT_EQ(clicks, 1);
  // A source that opens its scope inside a command (the stick let go as a click hides the
  // HUD) gives its own command: the player's.
  const auto stick = button->addClickListener([] {
    const CommandPoint::SourceScope source(CommandSource::STICK);
    HandlerCommand::Instance()->makePlayerEndMove();
  });
  {
    const CommandPoint::SourceScope source(CommandSource::INPUT);
    button->click();
  }
  // The five are the keyboard's attack, move and click, then the second click from INPUT and the
  // stop from STICK. The second click runs the first listener again as well, but its stop has no
  // scope of its own and is not recorded.
  ASSERT_EQ(journal.seen.size(), 5u);
  EXPECT_EQ(journal.seen[3].command.kind, PlayerCommand::Kind::CLICK);
  EXPECT_EQ(journal.seen[4].source, CommandSource::STICK);
  EXPECT_EQ(journal.seen[4].command.kind, PlayerCommand::Kind::STOP);
  // Cuts the list to the three keyboard commands, so that the loop below can demand KEYBOARD of
  // each one left.
  journal.seen.resize(3);
  EXPECT_EQ(journal.seen[0].command.kind, PlayerCommand::Kind::ATTACK);
  EXPECT_EQ(journal.seen[1].command.kind, PlayerCommand::Kind::MOVE);
  EXPECT_EQ(journal.seen[1].command.vec, glm::vec2(0.0f, -1.0f));
  EXPECT_EQ(journal.seen[2].command.kind, PlayerCommand::Kind::CLICK);
  // The space in the name is written as %20, because a replay line separates its fields by single
  // spaces.
  EXPECT_EQ(journal.seen[2].command.path, "Probe%20Button");
  for (const Seen& s : journal.seen) EXPECT_EQ(s.source, CommandSource::KEYBOARD);
  // The path finds the button again, "#k" telling same-named objects apart.
  scene().createObject("Probe Button")->addComponent<platform::Button>();
  // The object just created is the last root object, so it is fetched by index. It is the second
  // of its name and gets "#1"; the first one's path carries no number.
  platform::SceneObject* second = scene().rootObject(scene().rootCount() - 1);
  EXPECT_EQ(CommandPoint::pathOf(*second), "Probe%20Button#1");
  EXPECT_EQ(CommandPoint::findPath(engine(), "Probe%20Button#1"), second);
  EXPECT_EQ(CommandPoint::findPath(engine(), "Probe%20Button"), object);
  // The journal is a local object that the command point refers to, so it is taken out before the
  // test ends.
  point().setJournal(nullptr, CommandPoint::Mode::LIVE);
}

// In REPLAY mode an open source scope marks a command as live and gets it refused. Without a scope
// the call counts as the game's own and runs, and commands from the file enter through replay().
TEST_F(CommandPointTest, AReplayRefusesLiveCommandsAndClicksButLetsTheGamesOwnThrough) {
  startRun();
  ASSERT_NE(player(), nullptr);
  CapturingJournal journal;
  point().setJournal(&journal, CommandPoint::Mode::REPLAY);
  platform::SceneObject* object = scene().createObject("Probe");
  auto* button = object->addComponent<platform::Button>();
  int clicks = 0;
  const auto token = button->addClickListener([&] { ++clicks; });
  const glm::vec2 before = playerPos();
  {
    const CommandPoint::SourceScope source(CommandSource::INPUT);
    HandlerCommand::Instance()->makePlayerStartMove({1.0f, 0.0f});
    button->click();
  }
  step(10);
  EXPECT_EQ(clicks, 0);
  // Exact equality is meant: the refused move may not shift the hero by even the smallest amount
  // in ten steps.
  EXPECT_EQ(playerPos(), before) << "someone watching a replay does not steer it";
  HandlerCommand::Instance()->makePlayerStartMove({1.0f, 0.0f});  // the game's own
  step(10);
  EXPECT_GT(playerPos().x, before.x);
  std::string why;
  EXPECT_TRUE(point().replay(PlayerCommand{PlayerCommand::Kind::CLICK, {}, "Probe"}, why)) << why;
  EXPECT_EQ(clicks, 1);
  // A click on a button that is not there returns false and names the path, which is how a replay
  // notices that the run has taken another course.
  EXPECT_FALSE(point().replay(PlayerCommand{PlayerCommand::Kind::CLICK, {}, "Nothing/Here"}, why));
  EXPECT_NE(why.find("Nothing/Here"), std::string::npos) << why;
  point().setJournal(nullptr, CommandPoint::Mode::LIVE);
}

// ---------------------------------------------------------------------------------------
// A person's play: clicks, held keys, released keys, recorded and replayed on a restart.

class PersonReplayTest : public GameFixture {
 protected:
  CommandPoint& point() { return *HandlerCommand::Instance()->commandPoint(); }
  platform::Input& input() { return *platform::Input::current(); }
  const PlayerBev* player() const { return HandlerPlayer::Instance()->getSelfPlayerBev(); }
  // Presses and releases at the button's place on screen. The layout gives that place, so the
  // scene has to have stepped once before this is called; the click itself is handled in the next
  // step.
  void clickStart() {
    platform::SceneObject* start = UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT)->find("BtnStart");
    const glm::vec2 at = start->getComponent<platform::RectLayout>()->pivotScreenPosition();
    input().injectPointerDown(at);
    input().injectPointerUp(at);
  }
  /// Builds the scene and records into `file` from the store's `rows`.
  std::unique_ptr<app::ReplayRecorder> record(const std::filesystem::path& file, const app::ReplaySession::StoreRows& rows) {
    buildScene();
    app::ReplayHeader header;
    header.game = app::ReplaySession::gameVersion();
    header.content = "test";
    header.seed = 1;
    header.store = rows;
    std::string error;
    auto recorder = app::ReplayRecorder::open(file, header, error);
    EXPECT_TRUE(recorder) << error;
    if (recorder) point().setJournal(recorder.get(), CommandPoint::Mode::RECORD);
    return recorder;
  }
};

// Plays a session through injected input, ends it at a known frame, then restarts and replays it.
// Position and MP at the end have to match exactly.
TEST_F(PersonReplayTest, ClicksHeldKeysAndTheStickReplayToTheSameRun) {
  // What the game does on its own in both runs: the stick shown (as in touch mode), and at
  // frame 110 the HUD hidden while the stick is held, which lets go of it.
  const std::uint64_t hideAt = 110;
  // Tied to the frame count alone, so it acts at the same frames in the recording and in the
  // replay. It is called after the step and is no input, so the file holds nothing of it except
  // the stick being let go.
  const auto gameItself = [&] {
    platform::SceneObject* hud = UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_BATTLE);
    if (engine().clock().frameCount() == 2) hud->find("PanMove")->setActive(true);
    if (engine().clock().frameCount() == hideAt) UIMgr::Instance()->hideUI(UIMgr::UI_NAME_BATTLE);
  };
  const auto stepWith = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      step();
      gameItself();
    }
  };
  // Taken before the scene is built, so the replay can begin from the same progress as the
  // recording.
  const auto rows = app::ReplaySession::snapshotStore();
  const std::filesystem::path file = dataDir() / "person.replay";
  auto recorder = record(file, rows);
  ASSERT_TRUE(recorder);
  std::string error;
  stepWith(1);  // the menu is laid out in its first frame
  clickStart();
  stepWith(1);
  ASSERT_NE(player(), nullptr);
  input().injectKey(Key::W, true);
  input().injectKey(Key::J, true);
  stepWith(40);
  input().injectKey(Key::W, false);
  input().injectKey(Key::D, true);
  input().injectKey(Key::K, true);
  stepWith(25);
  input().injectKey(Key::D, false);
  input().injectKey(Key::J, false);
  input().injectKey(Key::K, false);
  stepWith(20);
  // The stick, dragged down and to the left, then held while the HUD hides.
  platform::SceneObject* hud = UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_BATTLE);
  const glm::vec2 press = hud->find("PanMove")->getComponent<platform::RectLayout>()->pivotScreenPosition();
  // The pointer goes down in the middle of the stick and moves a frame later; the offset between
  // the two gives the direction. 88 steps are done once it is down, so the stick is held well
  // before the HUD hides at frame 110.
  input().injectPointerDown(press);
  stepWith(1);
  input().injectPointerMove(press + glm::vec2(-40.0f, -25.0f));
  while (engine().clock().frameCount() < hideAt + 20) stepWith(1);
  // Taken at the last recorded frame. The replay is stepped to the same frame count, or the two
  // positions would not be comparable.
  const glm::vec3 pos = player()->transform().position();
  const int mp = player()->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MP);
  const std::uint64_t frames = engine().clock().frameCount();
  // The journal is taken out before the file is finished, so no command can follow the end line.
  point().setJournal(nullptr, CommandPoint::Mode::LIVE);
  ASSERT_TRUE(recorder->finish(frames, "quit", error)) << error;

  const std::string text = readFile(file);
  // The patterns begin with a space because the frame number stands before them. The last one
  // includes its frame, since the stick has to be let go at exactly 110.
  const std::string lines[] = {" input click UIRoot/UIStartSelect/BtnStart\n", " keys move 0 1\n", " keys attack\n",
                               " keys skill\n",  " keys stop\n", " stick move ", std::to_string(hideAt) + " stick stop\n"};
  for (const std::string& line : lines) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }

  // The order matters: the restart comes first, then the recorded rows go into the store, and then
  // the scene is built on them.
  reboot();
  app::ReplaySession::restoreStore(rows);
  buildScene();
  ReplayScript script;
  ASSERT_TRUE(app::parseReplay(text, "person.replay", script, error)) << error;
  app::ReplayPlayer replay(engine(), std::move(script), "person.replay");
  point().setJournal(&replay, CommandPoint::Mode::REPLAY);
  // Someone watching holds keys: none of it reaches the replayed run.
  input().injectKey(Key::S, true);
  // Together with S this would drive the hero down and to the left, so a leak would show in the
  // final position.
  input().injectKey(Key::A, true);
  while (engine().clock().frameCount() < frames && replay.failure().empty()) stepWith(1);
  point().setJournal(nullptr, CommandPoint::Mode::LIVE);
  EXPECT_TRUE(replay.failure().empty()) << replay.failure();
  ASSERT_NE(player(), nullptr);
  // Compared without a tolerance, because a small difference in one frame would grow over a longer
  // run.
  EXPECT_EQ(glm::vec3(player()->transform().position()), pos);
  EXPECT_EQ(player()->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MP), mp);
}

// ---------------------------------------------------------------------------------------
// Pausing and the keyboard focus: every way in and out of the pause screen, a gamepad's
// stick and a focus press, recorded and replayed headless (no window events at all).

class PauseReplayTest : public PersonReplayTest {
 protected:
  // SDL's events have to be running before the engine is set up, because the test sends window
  // events through them. Events left over from an earlier test are thrown away, as one of them
  // could pause the game unasked.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PersonReplayTest::SetUp();
  }
  // Undoes SetUp in reverse order, so the engine is gone before the event queue it reads from.
  void TearDown() override {
    PersonReplayTest::TearDown();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  /// A window event through SDL's own queue, read by the next frame's input step.
  void pushWindowEvent(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    step();
  }
  // Press and release fall in separate frames, so one call moves the frame count on by two.
  void press(Key key) {
    input().injectKey(key, true);
    step();
    input().injectKey(key, false);
    step();
  }
  bool paused() { return engine().clock().paused(); }
};

TEST_F(PauseReplayTest, PausesByEveryKeyAndByFocusLossAResumeTheStickAndAFocusPressReplayExactly) {
  const auto rows = app::ReplaySession::snapshotStore();
  const std::filesystem::path file = dataDir() / "pause.replay";
  auto recorder = record(file, rows);
  ASSERT_TRUE(recorder);
  std::string error;
  step();
  clickStart();
  step();
  ASSERT_NE(player(), nullptr);
  // The pad's stick moves the hero, its south button attacks.
  input().injectPadAxis(0, 0.8f);
  input().injectPadAxis(1, 0.5f);
  input().injectPadButton(platform::PadButton::SOUTH, true);
  step(30);
  // Stick and button are let go before the pause, so that no movement is still going on when P is
  // pressed.
  input().injectPadAxis(0, 0.0f);
  input().injectPadAxis(1, 0.0f);
  input().injectPadButton(platform::PadButton::SOUTH, false);
  step(5);
  press(Key::P);
  ASSERT_TRUE(paused());
  // Read after both steps of the key press, so the pause command itself lies at or before this
  // frame and outside the span checked later.
  const std::uint64_t pausedFrom = engine().clock().frameCount();
  // What is held while paused gives no command: it would act the moment the game resumes.
  input().injectKey(Key::D, true);
  input().injectKey(Key::J, true);
  input().injectPadAxis(0, -1.0f);
  step(20);
  input().injectKey(Key::D, false);
  input().injectKey(Key::J, false);
  input().injectPadAxis(0, 0.0f);
  // The releases take effect in this step, while the game is still paused. Keys still down at the
  // resume would count as held again.
  step();
  // Read before P is pressed again, so the resume command gets a later frame. Between the two
  // marks lie 21 paused frames.
  const std::uint64_t pausedTo = engine().clock().frameCount();
  press(Key::P);  // resumes
  ASSERT_FALSE(paused());
  input().injectKey(Key::W, true);
  step(20);
  input().injectKey(Key::W, false);
  press(Key::ESCAPE);
  ASSERT_TRUE(paused());
  step(10);
  press(Key::ESCAPE);  // the focus's back action resumes
  ASSERT_FALSE(paused());
  step(20);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(paused());
  step(10);
  // Getting the focus back is followed by ten steps without a resume being asked for. The " focus
  // click UIRoot/UIPause/" line expected below shows that the pause screen was still up to take
  // the Enter key.
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  step(10);
  press(Key::RETURN);  // the pause screen's focused button: resume
  ASSERT_FALSE(paused());
  // This stick stays tilted to the end, so the recording stops in the middle of a movement.
  input().injectPadAxis(1, -1.0f);
  step(25);
  const glm::vec3 pos = player()->transform().position();
  const int mp = player()->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MP);
  const double gameTime = engine().clock().gameTime();
  const std::uint64_t frames = engine().clock().frameCount();
  point().setJournal(nullptr, CommandPoint::Mode::LIVE);
  ASSERT_TRUE(recorder->finish(frames, "quit", error)) << error;

  const std::string text = readFile(file);
  // These cover the separate ways into and out of the pause: P and Escape pause through the pause
  // keys, P also resumes, Escape on the pause screen is the focus's back action, a lost window
  // focus is an input pause, and Enter is a focus click.
  for (const char* line : {" keys move ", " keys attack\n", " pause-keys pause\n", " pause-keys resume\n", " focus back\n",
                           " input pause\n", " focus click UIRoot/UIPause/"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  ReplayScript script;
  ASSERT_TRUE(app::parseReplay(text, "pause.replay", script, error)) << error;
  for (const app::ReplayEntry& entry : script.entries) {
    // The start is left out and the end included. If the marks were 60 and 81, a command at 60
    // would be allowed and those from 61 to 81 would fail.
    const bool whilePaused = entry.frame > pausedFrom && entry.frame <= pausedTo;
    EXPECT_FALSE(whilePaused) << "line " << entry.line << " was given while paused";
  }

  reboot();
  app::ReplaySession::restoreStore(rows);
  buildScene();
  // The script is moved into the player, so the loop over its entries has to come before this
  // line.
  app::ReplayPlayer replay(engine(), std::move(script), "pause.replay");
  point().setJournal(&replay, CommandPoint::Mode::REPLAY);
  bool everPaused = false;
  // No window event is pushed and no key injected here, so the pauses can come only from the file.
  while (engine().clock().frameCount() < frames && replay.failure().empty()) {
    step();
    everPaused = everPaused || paused();
  }
  point().setJournal(nullptr, CommandPoint::Mode::LIVE);
  EXPECT_TRUE(replay.failure().empty()) << replay.failure();
  // Needed beside the final state: a replay that never paused would also end unpaused.
  EXPECT_TRUE(everPaused);
  EXPECT_FALSE(paused());
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(glm::vec3(player()->transform().position()), pos);
  EXPECT_EQ(player()->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MP), mp);
  // The game clock has to agree to the last bit as well, which catches a pause that began or ended
  // at another frame.
  EXPECT_EQ(engine().clock().gameTime(), gameTime);
}

// ---------------------------------------------------------------------------------------
// The file: damaged ones are refused naming the line.

std::string goodReplay() {
  // The table of damaged files refers to these 18 lines by number: 1 to 10 are the header up to
  // the store's row count, 11 and 12 the two rows, 13 "frames", 14 to 17 the entries and 18 the
  // end. A line added or removed here shifts the numbers expected there.
  return "crystal-guard-replay 2\n"
         "game 0.1.0\n"
         "content 0123456789abcdef\n"
         "seed 3\n"
         "touch 0\n"
         "stand-in 1\n"
         "start-level 1\n"
         "runner watches 3 -\n"
         "delta 0.0166666675\n"
         "store 2\n"
         "s a2V5 dmFsdWU=\n"
         "i bnVtYmVy -42\n"
         "frames\n"
         "1 stand-in click UIRoot/UIStartSelect/BtnStart\n"
         "2 stand-in move 0.768221259 0.640184402\n"
         "2 delta 0.02\n"
         "3 input attack\n"
         "end 5 frames\n";
}

// Changes the first occurrence only, in its own copy of the text. A pattern that is not found
// fails the test, since the unchanged file would otherwise pass for a damaged one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ReplayFileTest, AGoodFileReadsBackWhatWasWritten) {
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(app::parseReplay(goodReplay(), "r", script, error)) << error;
  EXPECT_EQ(script.header.seed, 3u);
  EXPECT_TRUE(script.header.standIn);
  EXPECT_EQ(script.header.runner.mode, "watches");
  EXPECT_EQ(script.header.runner.levels, 3);
  ASSERT_EQ(script.header.store.size(), 2u);
  EXPECT_EQ(std::get<std::string>(script.header.store[0].second), "value");
  EXPECT_EQ(std::get<std::int64_t>(script.header.store[1].second), -42);
  // The time step on the third of these lines counts as an entry too, marked by bDelta instead of
  // holding a command.
  ASSERT_EQ(script.entries.size(), 4u);
  EXPECT_EQ(script.entries[1].command.vec, glm::vec2(0.768221259f, 0.640184402f));
  EXPECT_TRUE(script.entries[2].bDelta);
  EXPECT_EQ(script.entries[3].source, CommandSource::INPUT);
  EXPECT_EQ(script.endFrame, 5u);

  // Writing the header and the commands and reading them back gives the same bits.
  std::ostringstream out;
  out << app::formatReplayHeader(script.header);
  for (const auto& e : script.entries) {
    // Time steps are not commands and are left out, so three of the four entries are written
    // again.
    if (!e.bDelta) app::writeReplayCommand(out, e.frame, e.source, e.command);
  }
  // The first number lies one float step above 0.1f and needs nine significant digits to come back
  // unchanged. The second is the negative float of largest magnitude, just inside the range that
  // the parser accepts as finite.
  const glm::vec2 awkward(0.1f + 1e-8f, -3.4028235e38f);
  // The screen commands and their sources read back as written.
  const std::pair<CommandSource, PlayerCommand::Kind> screens[] = {{CommandSource::PAUSE_KEYS, PlayerCommand::Kind::PAUSE},
                                                                   {CommandSource::PAUSE_KEYS, PlayerCommand::Kind::RESUME},
                                                                   {CommandSource::INPUT, PlayerCommand::Kind::PAUSE},
                                                                   {CommandSource::FOCUS, PlayerCommand::Kind::BACK}};
  // Frame 4 fits between the last command at 3 and the end at 5; the parser refuses frames that go
  // back and an end that comes before its commands.
  for (const auto& [source, kind] : screens) app::writeReplayCommand(out, 4, source, PlayerCommand{kind, {}, {}});
  app::writeReplayCommand(out, 4, CommandSource::STICK, PlayerCommand{PlayerCommand::Kind::MOVE, awkward, {}});
  out << app::formatReplayEnd(5, "quit") << '\n';
  ReplayScript again;
  ASSERT_TRUE(app::parseReplay(out.str(), "r", again, error)) << error << "\n" << out.str();
  // Three commands from the first file, four screen commands and the stick's move make eight, so
  // the screen commands begin at index 3.
  ASSERT_EQ(again.entries.size(), 3u + std::size(screens) + 1u);
  for (std::size_t i = 0; i < std::size(screens); ++i) {
    EXPECT_EQ(again.entries[3 + i].source, screens[i].first);
    EXPECT_EQ(again.entries[3 + i].command.kind, screens[i].second);
  }
  EXPECT_EQ(again.entries.back().command.vec, awkward);
  EXPECT_EQ(again.header.store, script.header.store);
}

// Each case damages the good file in one place and gives the line where the parser has to notice
// it, which is not always the line that was changed.
TEST(ReplayFileTest, DamagedFilesAreRefusedNamingTheLine) {
  const std::string good = goodReplay();
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"empty", "", 1, "ends before"},
      {"not a replay", "hello\n", 1, "not a replay file"},
      {"the format before pausing was recorded", replaced(good, "replay 2\n", "replay 1\n"), 1,
       "version 1 is not the one this game reads (2)"},
      {"a later format version", replaced(good, "replay 2\n", "replay 3\n"), 1, "version 3"},
      {"an unknown command from the focus", replaced(good, "3 input attack", "3 focus unpause"), 17,
       "unknown command \"unpause\""},
      {"a header line missing", replaced(good, "seed 3\n", ""), 4, "expected \"seed\""},
      {"a bad seed", replaced(good, "seed 3\n", "seed -3\n"), 4, "seed"},
      {"a bad flag", replaced(good, "touch 0\n", "touch yes\n"), 5, "0 or 1"},
      {"a bad runner", replaced(good, "runner watches", "runner plays"), 8, "none, starts or watches"},
      {"a zero time step", replaced(good, "delta 0.0166666675\n", "delta 0\n"), 9, "time step"},
      {"a store larger than its bound", replaced(good, "store 2\n", "store 99999999\n"), 10, "rows"},
      {"fewer store rows than counted", replaced(good, "store 2\n", "store 3\n"), 13, "store row"},
      {"a store row that is not Base64", replaced(good, "s a2V5 dmFsdWU=", "s a2V5 dmFsdWU"), 11, "Base64"},
      {"two spaces", replaced(good, "3 input attack", "3  input attack"), 17, "single spaces"},
      {"a carriage return", replaced(good, "3 input attack\n", "3 input attack\r\n"), 17, "control character"},
      {"a frame going back", replaced(good, "3 input attack", "1 input attack"), 17, "never go back"},
      {"frame zero", replaced(good, "1 stand-in click", "0 stand-in click"), 14, "frame"},
      {"an unknown command", replaced(good, "3 input attack", "3 input fly"), 17, "unknown command \"fly\""},
      {"an unknown source", replaced(good, "3 input attack", "3 mind attack"), 17, "unknown command source"},
      {"a missing value", replaced(good, "0.768221259 0.640184402", "0.768221259"), 15, "takes 2"},
      {"not a number", replaced(good, "0.640184402", "nan"), 15, "finite"},
      {"an infinite number", replaced(good, "0.640184402", "1e99"), 15, "finite"},
      {"a value too many", replaced(good, "3 input attack", "3 input attack now"), 17, "takes 0"},
      {"cut short", replaced(good, "end 5 frames\n", ""), 18, "without its \"end\""},
      {"cut mid-line", good.substr(0, good.size() - 1), 18, "no end"},
      {"an end before its commands", replaced(good, "end 5", "end 2"), 18, "comes before"},
      {"something after the end", good + "4 input attack\n", 19, "nothing may follow"},
  };
  for (const auto& c : cases) {
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(app::parseReplay(c.text, "bad.replay", script, error)) << c.what;
    const std::string line = "bad.replay line " + std::to_string(c.line) + ": ";
    // The search is held to position 0, so the message has to begin with the file's name and the
    // line, not merely contain them.
    EXPECT_EQ(error.rfind(line, 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

// Parsing and matching are separate steps: a well-formed file from another version parses, and
// matchesThisGame is what refuses it.
TEST(ReplayFileTest, AnotherVersionOrOtherContentIsRefusedNamingTheLine) {
  ReplayScript script;
  std::string error;
  // The version of the running game is put in, so the match does not depend on the number written
  // in goodReplay.
  ASSERT_TRUE(app::parseReplay(replaced(goodReplay(), "game 0.1.0", "game " + app::ReplaySession::gameVersion()), "r",
                               script, error))
      << error;
  EXPECT_TRUE(app::ReplaySession::matchesThisGame(script, "r", "0123456789abcdef", error)) << error;
  EXPECT_FALSE(app::ReplaySession::matchesThisGame(script, "r", "fedcba9876543210", error));
  EXPECT_EQ(error.rfind("r line 3: ", 0), 0u) << error;
  // The header is changed in memory while the content given below fits again, so the version is
  // the one thing left to object to.
  script.header.game = "0.0.9";
  EXPECT_FALSE(app::ReplaySession::matchesThisGame(script, "r", "0123456789abcdef", error));
  EXPECT_EQ(error.rfind("r line 2: ", 0), 0u) << error;
  EXPECT_NE(error.find("0.0.9"), std::string::npos) << error;
}

// ---------------------------------------------------------------------------------------
// The game itself: a recorded run and its replay write the same report.

int runGame(const std::string& arguments, const std::filesystem::path& log) {
  // The dummy audio driver spares the game a sound device. Standard output is sent to the log
  // first and standard error is then joined to it; the other way round, errors would miss the log.
  const std::string command = std::string("SDL_AUDIODRIVER=dummy \"") + CG_TEST_GAME + "\" " + arguments + " > \"" +
                              log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Fields of a report that measure the process (the clock on the wall, the heap of a
/// process that also reads a replay), not the run.
void dropProcessFields(nlohmann::json& report) {
  report.erase("wallSeconds");
  // Without this test the index would add an empty "perFrame", and erasing from a null value
  // throws.
  if (report.contains("perFrame")) {
    report["perFrame"].erase("allocations");
    report["perFrame"].erase("countsMalloc");
  }
}

/// Every field of `recorded` equals the replayed one, by path.
void expectSameFields(const nlohmann::json& recorded, const nlohmann::json& replayed) {
  // The difference comes as a JSON patch, an empty array when both are equal. Otherwise its dump
  // shows the path of every field that differs.
  const nlohmann::json patch = nlohmann::json::diff(recorded, replayed);
  EXPECT_TRUE(patch.empty()) << patch.dump(2);
}

// Each test gets a folder of its own for store, replay, reports and logs, so the tests share no
// progress.
class GameReplayTest : public ::testing::Test {
 protected:
  TempDir m_dir;
  std::filesystem::path at(const char* name) const { return m_dir.path() / name; }
};

TEST_F(GameReplayTest, ReplaysOfAThreeLevelAutoplayRunAndARunnerRunWriteTheSameReports) {
  const struct {
    const char* what;
    std::string options;
  } runs[] = {
      {"autoplay", "--autoplay --seed 3 --levels 3"},
      {"runner", "--levels 2 --debug-kill-mobs-after 1 --seed 5"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    // Both kinds of run use this folder, so the runner's rounds start from what the autoplay
    // rounds left behind.
    const std::string data = "--data-dir \"" + at("data").string() + "\" ";
    // The second run in the same data folder starts from the progress the first left.
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(runGame("--headless " + data + run.options + " --record \"" + at("run.replay").string() +
                            "\" --report \"" + at("recorded.json").string() + "\"",
                        at("record.log")),
                0)
          << readFile(at("record.log"));
      // The store is read after the recording and before the replay, which is given the same data
      // folder and could therefore write to it.
      const std::string before = readFile(at("data") / "prefs.db");
      // Seed, levels and autoplay are not passed again; the replay has to take them from its file.
      ASSERT_EQ(runGame("--headless --replay \"" + at("run.replay").string() + "\" --report \"" +
                            at("replayed.json").string() + "\" " + data,
                        at("replay.log")),
                0)
          << readFile(at("replay.log"));
      EXPECT_EQ(readFile(at("data") / "prefs.db"), before) << "a replay leaves the player's progress alone";
      nlohmann::json recorded = nlohmann::json::parse(readFile(at("recorded.json")));
      nlohmann::json replayed = nlohmann::json::parse(readFile(at("replayed.json")));
      // Makes sure that levels were really played, because two empty reports would be equal as
      // well.
      ASSERT_GE(recorded["levels"].size(), 2u) << recorded.dump(2);
      dropProcessFields(recorded);
      dropProcessFields(replayed);
      expectSameFields(recorded, replayed);
    }
  }
}

TEST_F(GameReplayTest, AResumedRunWithoutTheStandInReplaysFromTheStoreRowsItStartedFrom) {
  const std::string data = "--data-dir \"" + at("data").string() + "\" ";
  // A level of autoplay leaves a suspended run in the store.
  ASSERT_EQ(runGame("--headless --autoplay --levels 1 --seed 3 " + data, at("first.log")), 0) << readFile(at("first.log"));
  // Nobody plays here, so the run ends by its frame count, 600 frames after the start.
  ASSERT_EQ(runGame("--headless --resume --frames 600 " + data + "--record \"" + at("run.replay").string() +
                        "\" --report \"" + at("recorded.json").string() + "\"",
                    at("record.log")),
            0)
      << readFile(at("record.log"));
  // Shows that the suspended run was really taken up. A fresh start would replay just as well and
  // leave the resume untested.
  ASSERT_NE(readFile(at("record.log")).find("--resume: the suspended run plays on"), std::string::npos)
      << readFile(at("record.log"));
  // No data folder is given: the suspended run has to come from the store rows kept in the replay
  // file.
  ASSERT_EQ(runGame("--headless --replay \"" + at("run.replay").string() + "\" --report \"" +
                        at("replayed.json").string() + "\"",
                    at("replay.log")),
            0)
      << readFile(at("replay.log"));
  nlohmann::json recorded = nlohmann::json::parse(readFile(at("recorded.json")));
  nlohmann::json replayed = nlohmann::json::parse(readFile(at("replayed.json")));
  dropProcessFields(recorded);
  dropProcessFields(replayed);
  expectSameFields(recorded, replayed);
}

// Alters a real recording and expects the game to stop with a failing exit status and a message
// that names the cause.
TEST_F(GameReplayTest, AReplayOfAnotherVersionOrADamagedOneIsRefusedWithOneMessage) {
  ASSERT_EQ(runGame("--headless --autoplay --frames 300 --data-dir \"" + at("data").string() + "\" --record \"" +
                        at("run.replay").string() + "\"",
                    at("record.log")),
            0)
      << readFile(at("record.log"));
  const std::string good = readFile(at("run.replay"));
  const struct {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"another version", replaced(good, "game " + app::ReplaySession::gameVersion(), "game 0.0.1"),
       "line 2: the replay was recorded by version 0.0.1"},
      {"other content", replaced(good, "content ", "content 0"), "line 3: the replay was recorded with other game content"},
      {"an unknown command", replaced(good, " stand-in click ", " stand-in jump "), "unknown command \"jump\""},
      // Well formed, but not what this run does: the game stops where it parts from it.
      {"a run that goes another way", replaced(good, " stand-in click UIRoot/UIStartSelect/BtnStart",
                                               " stand-in click UIRoot/UIStartSelect/BtnNowhere"),
       "line 12: the run went another way than the recording: there is no button UIRoot/UIStartSelect/BtnNowhere"},
  };
  for (const auto& c : cases) {
    // The stream is a temporary and closes at once, so the game finds the complete file. The same
    // name is written again for each case.
    std::ofstream(at("bad.replay"), std::ios::binary) << c.text;
    EXPECT_NE(runGame("--headless --replay \"" + at("bad.replay").string() + "\"", at("replay.log")), 0) << c.what;
    const std::string log = readFile(at("replay.log"));
    EXPECT_NE(log.find(c.says), std::string::npos) << c.what << ": " << log;
    // The file with the missing button is well formed, so the game has already started when it
    // stops and may print more than one line. The other cases are refused with a single one.
    if (c.text.find("BtnNowhere") == std::string::npos) {
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": one message\n" << log;
    }
  }
}

}  // namespace
}  // namespace cg::test
