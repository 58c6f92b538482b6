/*
 * Keeps running totals and maxima of per-frame render and allocation figures. The constructor
 * hooks `sample` into the engine's render pass, and `toJson` turns the totals into means when the
 * report is written.
 */
#include "app/FrameCounters.h"

#include "platform/memory/AllocationCounter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace cg::app {
namespace {

/// After every other render hook: the renderer has drawn the frame by then.
constexpr int kAfterRendering = 1000;

}  // namespace

void FrameCounters::Figure::add(double value) {
  total += value;
  max = std::max(max, value);
}

// The starting count is taken here, so the first sample leaves out allocations made before
// construction. The hook captures `this`, so the object must stay at its address while hooked.
FrameCounters::FrameCounters(platform::Engine& engine, platform::Renderer& renderer)
    : m_renderer(renderer), m_lastAllocations(platform::allocationCount()) {
  m_hook = engine.renderHooks().add([this] { sample(); }, kAfterRendering);
}

void FrameCounters::sample() {
  const platform::RenderStats& stats = m_renderer.stats();
  const long allocations = platform::allocationCount();
  ++m_frames;
  m_drawCalls.add(stats.drawCalls());
  m_spritesDrawn.add(stats.spritesDrawn);
  m_spritesLive.add(stats.spritesLive);
  // The counter is cumulative: going from 500 to 530 between samples records 30.
  m_allocations.add(static_cast<double>(allocations - m_lastAllocations));
  m_lastAllocations = allocations;
}

nlohmann::json FrameCounters::toJson() const {
  // With no frames yet the divisor is 1, so the means come out as 0.
  const double frames = m_frames > 0 ? static_cast<double>(m_frames) : 1.0;
  const auto figure = [&](const Figure& f) { return nlohmann::json{{"mean", f.total / frames}, {"max", f.max}}; };
  return {{"frames", m_frames},
          {"drawCalls", figure(m_drawCalls)},
          {"spritesDrawn", figure(m_spritesDrawn)},
          {"spritesLive", figure(m_spritesLive)},
          {"allocations", figure(m_allocations)},
          {"countsMalloc", platform::countsMalloc()}};
}

}  // namespace cg::app
