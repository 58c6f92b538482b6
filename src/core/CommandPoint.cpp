/*
 * Runs the player's commands, clicks and back actions, and decides for each whether a journal
 * records it, a replay refuses it or it passes unseen. The decision rests on two counters: m_depth
 * counts the commands running inside one another, and m_scopeDepth is the depth at which the
 * current source gives its own. They are equal only for a command the source gives itself;
 * anything that command sets off runs deeper and is neither recorded nor refused. When a source
 * ends during a replay, the journal is called and issues the recorded commands through replay().
 * Objects are named by scene paths, which pathOf writes and findPath resolves.
 */
#include "core/CommandPoint.h"

#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/PlayerBev.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace cg {

namespace {

/// Around the input step (order -1000): its clicks and presses come from the INPUT source.
constexpr int kBeforeInput = -1001;
constexpr int kAfterInput = -999;

bool plainNameChar(char c) {
  return static_cast<unsigned char>(c) > 0x20 && c != '%' && c != '/' && c != '#' && c != 0x7f;
}

// Escaping keeps '/' and '#' free as path syntax: "Buy 2/3" becomes "Buy%202%2F3". Bytes above
// 0x7F pass unchanged, so UTF-8 names stay as they are.
void appendName(std::string& out, std::string_view name) {
  for (const char c : name) {
    if (plainNameChar(c)) {
      out += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      out += escaped;
    }
  }
}

/// The k of "#k": how many earlier siblings (or roots) share `object`'s name.
std::size_t sameNameBefore(const platform::SceneObject& object) {
  // Counting stops at the object itself, so the third sibling named "Slot" gets 2 and the first
  // gets 0, which stepOf leaves out. An object with neither parent nor scene also gets 0.
  std::size_t count = 0;
  const platform::SceneObject* parent = object.parent();
  platform::Scene* scene = object.scene();
  const std::size_t n = parent ? parent->childCount() : (scene ? scene->rootCount() : 0);
  for (std::size_t i = 0; i < n; ++i) {
    const platform::SceneObject* sibling = parent ? parent->child(i) : scene->rootObject(i);
    if (sibling == &object) break;
    if (sibling->name() == object.name()) ++count;
  }
  return count;
}

/// One step of a path: the escaped name and its "#k".
std::string stepOf(const platform::SceneObject& object) {
  std::string step;
  appendName(step, object.name());
  if (const std::size_t k = sameNameBefore(object); k > 0) step += "#" + std::to_string(k);
  return step;
}

/// What the pause screen's side set for a screen command, and who set it.
struct ScreenSlot {
  const void* owner = nullptr;
  CommandPoint::ScreenAction action;
};
std::array<ScreenSlot, 2> g_screenActions;  // PAUSE, RESUME

// Null for every kind but the two screen commands, so setting or clearing an action for another
// kind does nothing.
ScreenSlot* screenSlot(PlayerCommand::Kind kind) {
  switch (kind) {
    case PlayerCommand::Kind::PAUSE:
      return &g_screenActions[0];
    case PlayerCommand::Kind::RESUME:
      return &g_screenActions[1];
    default:
      return nullptr;
  }
}

// Does nothing without a HandlerPlayer; execute still returns true then, since only the screen and
// back commands report failure.
template <typename F>
void toPlayer(F&& f) {
  if (HandlerPlayer* players = HandlerPlayer::Instance()) f(*players, players->selfUserId());
}

template <typename F>
void atPlayer(F&& f) {
  const HandlerPlayer* players = HandlerPlayer::Instance();
  const PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  HandlerPlayerProps* props = HandlerPlayerProps::Instance();
  if (player && props) f(*props, glm::vec2(player->transform().position()));
}

}  // namespace

// The newest point becomes the current one and remembers the one before it. The two hooks bracket
// the input step, whose commands are given at depth 0.
CommandPoint::CommandPoint(platform::Engine& engine) : m_engine(engine), m_previous(s_current) {
  s_current = this;
  m_inputBegins = engine.frameStartHooks().add([this] { enterSource(CommandSource::INPUT, 0); }, kBeforeInput);
  m_inputEnds = engine.frameStartHooks().add([this] { leaveSource(CommandSource::INPUT, CommandSource::NONE, 0); },
                                             kAfterInput);
  platform::Button::setClickGate(this);
  UIFocus::setGate(this);
}

// Each global is given up only if it still refers to this point, so a point created later keeps
// its gates and its place as current.
CommandPoint::~CommandPoint() {
  if (platform::Button::clickGate() == this) platform::Button::setClickGate(nullptr);
  if (UIFocus::gate() == this) UIFocus::setGate(nullptr);
  if (s_current == this) s_current = m_previous;
}

CommandPoint::SourceScope::SourceScope(CommandSource source) : m_point(CommandPoint::current()), m_source(source) {
  if (!m_point) return;
  m_outer = m_point->m_source;
  m_outerDepth = m_point->m_scopeDepth;
  // Taking the present depth as the scope's own makes commands given here count as the player's
  // even inside another command. Opened at depth 1, the scope sees its own command at 1, while
  // whatever that command sets off runs at 2 and is passed over.
  m_point->enterSource(source, m_point->m_depth);
}

CommandPoint::SourceScope::~SourceScope() {
  if (m_point) m_point->leaveSource(m_source, m_outer, m_outerDepth);
}

void CommandPoint::enterSource(CommandSource source, int depth) {
  m_source = source;
  m_scopeDepth = depth;
}

void CommandPoint::leaveSource(CommandSource source, CommandSource outer, int outerDepth) {
  // The journal is called before the outer source is restored, so recorded commands run while
  // their own source is still the current one.
  if (m_mode == Mode::REPLAY && m_journal) m_journal->sourceDone(m_engine.clock().frameCount(), source, *this);
  m_source = outer;
  m_scopeDepth = outerDepth;
}

void CommandPoint::setJournal(CommandJournal* journal, Mode mode) {
  m_journal = journal;
  // Without a journal the mode falls back to LIVE, which is why the RECORD branches use m_journal
  // without a null check.
  m_mode = journal ? mode : Mode::LIVE;
}

void CommandPoint::issue(const PlayerCommand& command) {
  if (fromPlayer()) {
    if (m_mode == Mode::REPLAY) return;  // the live input of someone watching a replay
    // Written down before it runs, so the journal holds commands in the order they were given,
    // ahead of their effects.
    if (m_mode == Mode::RECORD) m_journal->recorded(m_engine.clock().frameCount(), m_source, command);
  }
  ++m_depth;
  execute(command);
  --m_depth;
}

void CommandPoint::give(const PlayerCommand& command) {
  if (CommandPoint* point = current()) {
    point->issue(command);
  } else {
    execute(command);
  }
}

void CommandPoint::setScreenAction(PlayerCommand::Kind kind, const void* owner, ScreenAction action) {
  if (ScreenSlot* slot = screenSlot(kind)) *slot = ScreenSlot{owner, std::move(action)};
}

void CommandPoint::clearScreenAction(PlayerCommand::Kind kind, const void* owner) {
  ScreenSlot* slot = screenSlot(kind);
  if (slot && slot->owner == owner) *slot = ScreenSlot{};
}

float CommandPoint::draw() {
  if (fromPlayer() && m_mode == Mode::RECORD) {
    // Only the fact that a value was drawn is recorded, not the value itself.
    m_journal->recorded(m_engine.clock().frameCount(), m_source, PlayerCommand{PlayerCommand::Kind::DRAW, {}, {}});
  }
  return platform::Random::engine().value();
}

bool CommandPoint::replay(const PlayerCommand& command, std::string& why) {
  if (command.kind == PlayerCommand::Kind::CLICK) {
    platform::SceneObject* object = findPath(m_engine, command.path);
    auto* button = object ? object->getComponent<platform::Button>() : nullptr;
    if (!button) {
      why = "there is no button " + command.path;
      return false;
    }
    // Checked before the click, so that a button which is present but cannot be pressed is
    // reported as a failed replay.
    if (!button->interactable() || !button->isActiveAndEnabled()) {
      why = "the button " + command.path + " cannot be pressed now";
      return false;
    }
    ++m_depth;  // the gate lets a nested click through
    button->click();
    --m_depth;
    return true;
  }
  // The raised depth marks the command as nested, so the gates let it through instead of refusing
  // it as live input.
  ++m_depth;
  const bool acted = execute(command);
  --m_depth;
  if (!acted) {
    switch (command.kind) {
      case PlayerCommand::Kind::PAUSE:
        why = "the game could not pause now";
        break;
      case PlayerCommand::Kind::RESUME:
        why = "there was no pause screen to resume from";
        break;
      default:
        why = "no screen had the focus for the back action";
        break;
    }
  }
  return acted;
}

bool CommandPoint::execute(const PlayerCommand& command) {
  using Kind = PlayerCommand::Kind;
  const glm::vec2 v = command.vec;
  switch (command.kind) {
    case Kind::MOVE:
      toPlayer([v](HandlerPlayer& p, int id) { p.startMove(id, v); });
      break;
    case Kind::STOP:
      toPlayer([](HandlerPlayer& p, int id) { p.endMove(id); });
      break;
    case Kind::ATTACK:
      toPlayer([](HandlerPlayer& p, int id) { p.doAtk(id); });
      break;
    case Kind::SKILL:
      toPlayer([](HandlerPlayer& p, int id) { p.doAttachSkill(id); });
      break;
    case Kind::AIM_AT:
      toPlayer([v](HandlerPlayer& p, int id) { p.refreshPlayerTargetPosByPos(id, v); });
      break;
    case Kind::PUT_PROPS:
      atPlayer([](HandlerPlayerProps& props, glm::vec2 at) { props.putPlayerProps(at); });
      break;
    case Kind::RECOVER_PROPS:
      atPlayer([](HandlerPlayerProps& props, glm::vec2 at) { props.recoverPlayerProps(at); });
      break;
    case Kind::DRAW:
      // The value is thrown away on purpose: drawing it moves the generator on by one step, as the
      // recorded draw did, so later random values keep their place in the sequence.
      platform::Random::engine().value();
      break;
    case Kind::CLICK:
      break;  // clicks run through the button (replay)
    case Kind::PAUSE:
    case Kind::RESUME: {
      const ScreenSlot* slot = screenSlot(command.kind);
      // False when no action is set or when the action itself reports that it could not act.
      return slot && slot->action && slot->action();
    }
    case Kind::BACK: {
      UIFocus* focus = UIFocus::Instance();
      return focus && focus->goBack();
    }
  }
  return true;
}

// A refused click leaves the depth alone; an accepted one raises it until clickEnds, so commands
// its listeners give count as nested.
bool CommandPoint::clickBegins(platform::Button& button) {
  if (fromPlayer()) {
    if (m_mode == Mode::REPLAY) return false;
    if (m_mode == Mode::RECORD) {
      m_journal->recorded(m_engine.clock().frameCount(), m_source,
                          PlayerCommand{PlayerCommand::Kind::CLICK, {}, pathOf(button.gameObject())});
    }
  }
  ++m_depth;
  return true;
}

void CommandPoint::clickEnds() { --m_depth; }

// Does the work of a SourceScope split over two calls, so the outer source and depth are kept in
// members until focusTickEnds restores them.
void CommandPoint::focusTickBegins() {
  m_focusOuter = m_source;
  m_focusOuterDepth = m_scopeDepth;
  enterSource(CommandSource::FOCUS, m_depth);
}

void CommandPoint::focusTickEnds() { leaveSource(CommandSource::FOCUS, m_focusOuter, m_focusOuterDepth); }

// Follows the same rule as clickBegins: the depth rises only when true is returned, and backEnds
// lowers it again.
bool CommandPoint::backBegins() {
  if (fromPlayer()) {
    if (m_mode == Mode::REPLAY) return false;
    if (m_mode == Mode::RECORD) {
      m_journal->recorded(m_engine.clock().frameCount(), m_source, PlayerCommand{PlayerCommand::Kind::BACK, {}, {}});
    }
  }
  ++m_depth;
  return true;
}

void CommandPoint::backEnds() { --m_depth; }

// Built from the object upwards, each ancestor put in front, for example "Canvas/Shop/Slot#2".
std::string CommandPoint::pathOf(const platform::SceneObject& object) {
  std::string path = stepOf(object);
  for (const platform::SceneObject* o = object.parent(); o; o = o->parent()) path = stepOf(*o) + "/" + path;
  return path;
}

platform::SceneObject* CommandPoint::findPath(platform::Engine& engine, const std::string& path) {
  platform::Scene& scene = engine.scene();
  platform::SceneObject* at = nullptr;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    // With no further '/', find returns npos and min clamps it to the path's length. The last step
    // then sets begin to size + 1, which ends the loop.
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string_view step(path.data() + begin, end - begin);
    const std::size_t n = at ? at->childCount() : scene.rootCount();
    platform::SceneObject* next = nullptr;
    for (std::size_t i = 0; i < n && !next; ++i) {
      platform::SceneObject* candidate = at ? at->child(i) : scene.rootObject(i);
      // Candidates are compared in escaped form with their "#k", so the path needs no decoding,
      // and an object really named "A#1" (written "A%231") is not mistaken for the second "A".
      if (stepOf(*candidate) == step) next = candidate;
    }
    if (!next) return nullptr;
    at = next;
    begin = end + 1;
  }
  return at;
}

}  // namespace cg
