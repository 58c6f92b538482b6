/*
 * Streams a run to disk while it is played: the header goes down first, lines are appended as
 * events arrive, and the closing line ends it. Write errors in between are not reported at once,
 * because a failed stream stays failed until finish tests it.
 */
#include "app/ReplayRecorder.h"

namespace cg::app {

std::unique_ptr<ReplayRecorder> ReplayRecorder::open(const std::filesystem::path& file, const ReplayHeader& header,
                                                     std::string& error) {
  std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(file, header.delta));
  recorder->m_out.open(file, std::ios::binary | std::ios::trunc);
  recorder->m_out << formatReplayHeader(header);
  if (!recorder->m_out) {
    error = "--record: cannot write the replay " + file.string();
    return nullptr;
  }
  return recorder;
}

void ReplayRecorder::recorded(std::uint64_t frame, CommandSource source, const PlayerCommand& command) {
  writeReplayCommand(m_out, frame, source, command);
}

void ReplayRecorder::frameDelta(std::uint64_t frame, float delta) {
  // m_lastDelta starts as the header's delta, so a run steady at 0.02 adds no delta line.
  if (delta == m_lastDelta) return;
  m_lastDelta = delta;
  char line[96];
  const std::size_t n = formatReplayDelta(frame, delta, line, sizeof line);
  m_out.write(line, static_cast<std::streamsize>(n));
  m_out.put('\n');
}

bool ReplayRecorder::finish(std::uint64_t frames, std::string_view reason, std::string& error) {
  m_out << formatReplayEnd(frames, reason) << '\n';
  m_out.close();
  // Tested after close, which flushes the buffered rest and can itself fail.
  if (!m_out) {
    error = "--record: the replay " + m_file.string() + " could not be written whole";
    return false;
  }
  return true;
}

}  // namespace cg::app
