#pragma once
// Per-frame figures of a run for its report: draw calls, sprites drawn (and live) and
// heap allocations, sampled at the end of every frame's render pass. Taking a sample
// allocates nothing, so the allocation count is the frame's own.

#include "platform/scene/HookList.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace cg::platform {
class Engine;
class Renderer;
}  // namespace cg::platform

namespace cg::app {

class FrameCounters {
 public:
  struct Figure {
    double total = 0.0;
    double max = 0.0;
    void add(double value);
  };

  /// Samples every frame of `engine` from now on, after `renderer` has drawn it.
  FrameCounters(platform::Engine& engine, platform::Renderer& renderer);

  std::uint64_t frames() const { return m_frames; }
  const Figure& drawCalls() const { return m_drawCalls; }
  const Figure& spritesDrawn() const { return m_spritesDrawn; }
  const Figure& spritesLive() const { return m_spritesLive; }
  const Figure& allocations() const { return m_allocations; }

  /// {"frames", "drawCalls": {"mean", "max"}, "spritesDrawn", "spritesLive",
  ///  "allocations", "countsMalloc"} for the run report.
  nlohmann::json toJson() const;

 private:
  void sample();

  platform::Renderer& m_renderer;
  platform::HookList<>::Token m_hook;
  std::uint64_t m_frames = 0;
  long m_lastAllocations = 0;
  Figure m_drawCalls;
  Figure m_spritesDrawn;
  Figure m_spritesLive;
  Figure m_allocations;
};

}  // namespace cg::app
