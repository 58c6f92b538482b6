#pragma once
// Drives the real frame loop: with a fixed delta as fast as the CPU allows (headless),
// or paced by the wall clock (or by the browser, which calls each frame). Writes the
// JSON run report.

#include "app/AppOptions.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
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

/// Runs frames until `options.frames` is reached or `shouldStop` says so, then calls
/// `finish` with the result and returns its exit status. The frames run through the
/// host's frame loop: in a browser this returns only to the browser, and everything the
/// frames use must outlive the call. `frameDelta`, when set, sees each frame's number and
/// measured time step and gives the step to run it with (a recording notes it, a replay
/// replaces it).
using FrameDelta = std::function<float(std::uint64_t frame, float measured)>;
int runFrames(platform::Engine& engine, const AppOptions& options, bool (*shouldStop)(void*), void* context,
              std::function<int(const RunResult&)> finish, FrameDelta frameDelta = {});

/// Writes `result` as JSON to `file`, with the per-frame figures under "perFrame";
/// false (logged) when it cannot be written.
bool writeReport(const std::string& file, const RunResult& result, const nlohmann::json& perFrame);

}  // namespace cg::app
