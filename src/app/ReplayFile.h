#pragma once
// The replay file: a text file that holds what a run needs to be played again exactly,
// the seed, the run's options, the progress the run started from and every command the
// player gave, with its frame and the place in the frame it came from. Read strictly:
// anything out of shape, out of order or beyond its bound is refused, naming the line.
//
//   crystal-guard-replay 2         (the format's version: 2 added pausing and the focus)
//   game 0.1.0
//   content 5f3a09c2d1e4b877        (a hash of what the simulation reads, see ContentHash)
//   seed 3
//   touch 0
//   stand-in 1                      (the stand-in player played: its commands come from its place)
//   start-level 1
//   runner watches 3 -              (none | starts | watches, the levels, the mob kill time)
//   delta 0.0166666675              (the first frame's time step, seconds)
//   store 2                         (the preference rows the run started from)
//   s <key base64> <text base64, or - when empty>
//   i <key base64> <integer>
//   frames
//   12 delta 0.0170000009           (the time step changes from this frame on)
//   12 stand-in move 0.707106769 -0.707106769
//   40 input click UIRoot/UIStartSelect/BtnStart
//   300 pause-keys pause            (also resume; "input pause": the window lost the focus)
//   340 focus back                  (the back action on the focused screen)
//   ...
//   end 5321 frames                 (the run's last frame, and why it stopped)

#include "core/PlayerCommand.h"
#include "platform/prefs/PrefsFile.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cg::app {

struct ReplayRunner {
  std::string mode = "none";  // "none", "starts" (the runner plays the levels) or "watches"
  std::optional<int> levels;
  std::optional<float> killMobsAfter;
};

struct ReplayHeader {
  static constexpr std::string_view c_magic = "crystal-guard-replay";
  static constexpr int c_version = 2;
  std::string game;
  std::string content;
  std::uint32_t seed = 0;
  bool touch = false;
  bool standIn = false;
  int startLevel = 1;
  ReplayRunner runner;
  float delta = 1.0f / 60.0f;
  std::vector<std::pair<std::string, platform::PrefValue>> store;
};

struct ReplayEntry {
  std::uint64_t frame = 0;
  std::size_t line = 0;
  bool bDelta = false;  // a change of the time step, not a command
  float delta = 0.0f;
  CommandSource source = CommandSource::NONE;
  PlayerCommand command;
};

struct ReplayScript {
  ReplayHeader header;
  std::vector<ReplayEntry> entries;  // in file order: frames never go back
  std::uint64_t endFrame = 0;
  std::string endReason;
  std::size_t headerLines = 0;  // for messages: the line of "game" is 2, of "content" 3
};

/// Bounds of what a replay file may hold.
struct ReplayLimits {
  static constexpr std::size_t c_maxLineBytes = 8u << 20;  // a stored suspended run, in Base64
  static constexpr std::size_t c_maxStoreRows = 10000;
  static constexpr std::size_t c_maxKeyBytes = 1024;
  static constexpr std::size_t c_maxEntries = 5'000'000;  // a day of play at a command a frame
  static constexpr std::size_t c_maxPathBytes = 1024;
  static constexpr std::uint64_t c_maxFrames = 1ull << 40;
  static constexpr float c_maxDelta = 3600.0f;  // a window may stall; the engine clamps the step it runs
};

/// The text of the header, through "frames".
std::string formatReplayHeader(const ReplayHeader& header);
/// Writes one command line with its newline to `out`; allocates nothing.
void writeReplayCommand(std::ostream& out, std::uint64_t frame, CommandSource source, const PlayerCommand& command);
/// The line of a time step change, into `out` (no allocation); its length.
std::size_t formatReplayDelta(std::uint64_t frame, float delta, char* out, std::size_t size);
/// The closing line.
std::string formatReplayEnd(std::uint64_t frames, std::string_view reason);

/// Reads `file`. False with `error` ("FILE line N: ...") when it cannot be read or is
/// damaged in any way.
bool readReplayFile(const std::filesystem::path& file, ReplayScript& script, std::string& error);
/// Reads replay text; `name` stands for the file in messages.
bool parseReplay(std::string_view text, std::string_view name, ReplayScript& script, std::string& error);

/// The name of a source in the file ("input", "stand-in", ...), and back.
std::string_view sourceName(CommandSource source);
std::optional<CommandSource> sourceFromName(std::string_view name);

}  // namespace cg::app
