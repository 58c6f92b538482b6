#include "app/ReplayPlayer.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace cg::app {

namespace {

/// After the frame's ticks and routines, before the preferences are saved.
constexpr int kBeforeSaving = platform::Engine::kPrefsSaveOrder - 10;

}  // namespace

ReplayPlayer::ReplayPlayer(platform::Engine& engine, ReplayScript script, std::string name)
    : m_engine(engine),
      m_script(std::move(script)),
      m_name(std::move(name)),
      m_done(m_script.entries.size(), false),
      m_delta(m_script.header.delta) {
  m_endOfFrame = engine.endOfFrameHooks().add([this] { endOfFrame(); }, kBeforeSaving);
}

float ReplayPlayer::frameDelta(std::uint64_t frame) {
  const auto& entries = m_script.entries;
  for (; m_deltaCursor < entries.size() && entries[m_deltaCursor].frame <= frame; ++m_deltaCursor) {
    if (entries[m_deltaCursor].bDelta) m_delta = entries[m_deltaCursor].delta;
  }
  return m_delta;
}

bool ReplayPlayer::finished() const { return m_engine.clock().frameCount() >= m_script.endFrame; }

void ReplayPlayer::sourceDone(std::uint64_t frame, CommandSource source, CommandPoint& point) {
  if (!m_failure.empty()) return;
  // The frame's commands run in the order they were given: from the first not yet run,
  // as long as they are this source's. One that belongs to a source still to come waits
  // for it (and a source that never comes is told at the end of the frame).
  const auto& entries = m_script.entries;
  for (std::size_t i = m_frameBegin; i < entries.size() && entries[i].frame <= frame; ++i) {
    const ReplayEntry& entry = entries[i];
    if (m_done[i] || entry.bDelta || entry.frame != frame) continue;
    if (entry.source != source) return;
    m_done[i] = true;
    std::string why;
    if (!point.replay(entry.command, why)) {
      fail(entry, why);
      return;
    }
  }
}

void ReplayPlayer::endOfFrame() {
  const std::uint64_t frame = m_engine.clock().frameCount();
  const auto& entries = m_script.entries;
  for (; m_frameBegin < entries.size() && entries[m_frameBegin].frame <= frame; ++m_frameBegin) {
    const ReplayEntry& entry = entries[m_frameBegin];
    if (m_done[m_frameBegin] || entry.bDelta || !m_failure.empty()) continue;
    fail(entry, "its source (" + std::string(sourceName(entry.source)) + ") did not run in frame " +
                    std::to_string(entry.frame));
  }
}

void ReplayPlayer::fail(const ReplayEntry& entry, const std::string& why) {
  if (!m_failure.empty()) return;
  m_failure = m_name + " line " + std::to_string(entry.line) + ": the run went another way than the recording: " + why;
  platform::log::error("{0}", m_failure);
}

}  // namespace cg::app
