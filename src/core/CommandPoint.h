#pragma once
// The one road the player's commands take into the game. Every source of commands (the
// input step's clicks and presses, the keyboard, the stick, the held buttons, the
// stand-in player) issues them here inside a `SourceScope` naming it; the point runs each
// at once, exactly as before, and shows it to a journal: a recorder writes it down, a
// replay refuses the live ones and issues the recorded ones again from the same source in
// the same frame, so they land at the same moment of the frame. Button clicks arrive
// through the UI's click gate, so every button of every screen is seen without the
// screens knowing.
//
// Only the commands a source gives itself are the player's: what a command or the game
// does in turn (a card pick hiding the HUD stops the player; a screen shown by a routine)
// runs in both modes and is never recorded. A source may open its scope inside another
// command (the stick let go as the HUD hides): its own commands are then the player's.
//
// The keyboard focus's presses are clicks; its back action reaches the point through the
// focus gate. Pausing and resuming act on the pause screen, which lives above this layer:
// its side hands the point what each does (`setScreenAction`).

#include "core/PlayerCommand.h"
#include "platform/scene/HookList.h"
#include "platform/ui/Button.h"
#include "ui/UIFocus.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cg::platform {
class Engine;
class SceneObject;
}  // namespace cg::platform

namespace cg {

class CommandPoint;

/// What watches the point: a recorder, or a replay.
class CommandJournal {
 public:
  virtual ~CommandJournal() = default;
  /// Recording: `command` is about to run.
  virtual void recorded(std::uint64_t frame, CommandSource source, const PlayerCommand& command) = 0;
  /// Replaying: `source` has finished its part of `frame`; issue its recorded commands
  /// through `point.replay`.
  virtual void sourceDone(std::uint64_t frame, CommandSource source, CommandPoint& point) = 0;
};

class CommandPoint final : public platform::ClickGate, public FocusGate {
 public:
  enum class Mode { LIVE, RECORD, REPLAY };

  /// Marks the input step of every frame of `engine` as the INPUT source.
  explicit CommandPoint(platform::Engine& engine);
  ~CommandPoint() override;
  CommandPoint(const CommandPoint&) = delete;
  CommandPoint& operator=(const CommandPoint&) = delete;

  /// The point of the running game, or none.
  static CommandPoint* current() { return s_current; }

  /// Names the source of the commands issued while it lives; when it ends, a replay
  /// issues that source's recorded commands of the frame.
  class SourceScope {
   public:
    explicit SourceScope(CommandSource source);
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

   private:
    CommandPoint* m_point;
    CommandSource m_source;
    CommandSource m_outer = CommandSource::NONE;
    int m_outerDepth = 0;
  };

  /// LIVE (nobody watches), RECORD or REPLAY with `journal` (kept by the caller).
  void setJournal(CommandJournal* journal, Mode mode);
  Mode mode() const { return m_mode; }

  /// Runs a command (or drops it: a live one while a replay plays).
  void issue(const PlayerCommand& command);
  /// Issues a command through the running game's point, or runs it when there is none.
  static void give(const PlayerCommand& command);

  /// What a screen command (PAUSE, RESUME) does: true when it could act (a replay
  /// whose pause screen is not there to close went another way). `owner` sets it and
  /// clears it again (`clearScreenAction`), so a later owner's is never cleared by an
  /// earlier one going away.
  using ScreenAction = std::function<bool()>;
  static void setScreenAction(PlayerCommand::Kind kind, const void* owner, ScreenAction action);
  static void clearScreenAction(PlayerCommand::Kind kind, const void* owner);
  /// The stand-in player's random value from the game's generator, seen as a command.
  float draw();
  /// Replay: runs a recorded command. False (with `why`) when it cannot run as it did:
  /// the button is gone or cannot be pressed.
  bool replay(const PlayerCommand& command, std::string& why);

  /// A button's place in the scene: object names from the root down, '/' between them,
  /// "#k" after a name that k earlier siblings share; '%', '/', '#', spaces and control
  /// characters in a name as %XX.
  static std::string pathOf(const platform::SceneObject& object);
  /// The object at `path` in the scene, or none.
  static platform::SceneObject* findPath(platform::Engine& engine, const std::string& path);

  // ClickGate
  bool clickBegins(platform::Button& button) override;
  void clickEnds() override;
  // FocusGate
  void focusTickBegins() override;
  void focusTickEnds() override;
  bool backBegins() override;
  void backEnds() override;

 private:
  /// A command a source gives itself (not one that another command gives in turn).
  bool fromPlayer() const { return m_depth == m_scopeDepth && m_source != CommandSource::NONE; }
  /// False when a screen command found nothing to act on.
  static bool execute(const PlayerCommand& command);

  void enterSource(CommandSource source, int depth);
  void leaveSource(CommandSource source, CommandSource outer, int outerDepth);

  platform::Engine& m_engine;
  CommandJournal* m_journal = nullptr;
  Mode m_mode = Mode::LIVE;
  CommandSource m_source = CommandSource::NONE;
  CommandSource m_focusOuter = CommandSource::NONE;  // the source around the focus's tick
  int m_focusOuterDepth = 0;
  int m_depth = 0;       // commands running now, one inside another
  int m_scopeDepth = 0;  // the depth the current source gives its commands at
  platform::HookList<>::Token m_inputBegins;
  platform::HookList<>::Token m_inputEnds;
  CommandPoint* m_previous = nullptr;
  static inline CommandPoint* s_current = nullptr;
};

}  // namespace cg
