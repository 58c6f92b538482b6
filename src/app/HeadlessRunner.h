#pragma once
// Drives the real frame loop: with a fixed delta as fast as the CPU allows (headless),
// or paced by the wall clock. Writes the JSON run report.

#include "app/AppOptions.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace cg::platform {
class Engine;
}

namespace cg::app {

struct RunResult {
  std::uint64_t frames = 0;
  double gameTime = 0.0;
  double realTime = 0.0;     // the engine's unscaled clock
  double wallSeconds = 0.0;  // how long the run took
  std::string exitReason;    // "frames", "quit", ...
};

/// Runs frames until `options.frames` is reached or `shouldStop` says so.
RunResult runFrames(platform::Engine& engine, const AppOptions& options, bool (*shouldStop)(void*) = nullptr,
                    void* context = nullptr);

/// Writes `result` as JSON to `file`, with the per-frame figures under "perFrame";
/// false (logged) when it cannot be written.
bool writeReport(const std::string& file, const RunResult& result, const nlohmann::json& perFrame);

}  // namespace cg::app
