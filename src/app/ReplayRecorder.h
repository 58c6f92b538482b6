#pragma once
// --record FILE: writes the replay file as the run goes. The header first, then each
// command of the player as the command point shows it, and each change of the time
// step; lines go to the file as they come (the stream buffers them), so a steady frame
// allocates nothing. `finish` writes the closing line.

#include "app/ReplayFile.h"
#include "core/CommandPoint.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace cg::app {

class ReplayRecorder final : public CommandJournal {
 public:
  /// Opens `file` and writes `header`; none with `error` when it cannot.
  static std::unique_ptr<ReplayRecorder> open(const std::filesystem::path& file, const ReplayHeader& header,
                                              std::string& error);

  void recorded(std::uint64_t frame, CommandSource source, const PlayerCommand& command) override;
  void sourceDone(std::uint64_t, CommandSource, CommandPoint&) override {}

  /// The time step of `frame` (written when it differs from the last one).
  void frameDelta(std::uint64_t frame, float delta);
  /// Writes the closing line; false with `error` when the file could not be written.
  bool finish(std::uint64_t frames, std::string_view reason, std::string& error);

 private:
  ReplayRecorder(std::filesystem::path file, float delta) : m_file(std::move(file)), m_lastDelta(delta) {}

  std::filesystem::path m_file;
  std::ofstream m_out;
  float m_lastDelta;
};

}  // namespace cg::app
