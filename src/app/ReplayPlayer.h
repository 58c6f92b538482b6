#pragma once
// --replay FILE: plays a replay file's commands back. Each source's commands of a frame
// are issued when that source finishes its part of the frame (the command point says
// when), in the order they were given, so each lands where it was given; the time step of every frame is the recorded
// one. A recorded command that finds no source to issue it in its frame, or a button
// that is gone, means the run went another way: the replay stops and says where.

#include "app/ReplayFile.h"
#include "core/CommandPoint.h"
#include "platform/scene/HookList.h"

#include <string>
#include <vector>

namespace cg::platform {
class Engine;
}

namespace cg::app {

class ReplayPlayer final : public CommandJournal {
 public:
  /// `name` stands for the file in messages.
  ReplayPlayer(platform::Engine& engine, ReplayScript script, std::string name);

  const ReplayScript& script() const { return m_script; }
  /// The recorded time step of `frame`.
  float frameDelta(std::uint64_t frame);
  /// Every frame of the recording has run.
  bool finished() const;
  /// Why the replay stopped before its end; empty while it holds.
  const std::string& failure() const { return m_failure; }

  void recorded(std::uint64_t, CommandSource, const PlayerCommand&) override {}
  void sourceDone(std::uint64_t frame, CommandSource source, CommandPoint& point) override;

 private:
  void endOfFrame();
  void fail(const ReplayEntry& entry, const std::string& why);

  platform::Engine& m_engine;
  ReplayScript m_script;
  std::string m_name;
  std::vector<bool> m_done;
  std::size_t m_frameBegin = 0;  // the first entry of the frame running now
  std::size_t m_deltaCursor = 0;
  float m_delta;
  std::string m_failure;
  platform::HookList<>::Token m_endOfFrame;
};

}  // namespace cg::app
