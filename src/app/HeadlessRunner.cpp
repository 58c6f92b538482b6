/*
 * Runs the engine frame by frame through the host's loop and writes the run's report. `runFrames`
 * builds two closures, one that runs a frame or ends the run and one that completes the result,
 * and hands both to the host. They share one heap-held state, because the host may call them after
 * `runFrames` has returned.
 */
#include "app/HeadlessRunner.h"

#include "platform/host/FrameLoop.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace cg::app {

int runFrames(platform::Engine& engine, const AppOptions& options, bool (*shouldStop)(void*), void* context,
              std::function<int(const RunResult&)> finish, FrameDelta frameDelta) {
  using Clock = std::chrono::steady_clock;
  struct Run {
    RunResult result;
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
  };
  // The engine and options are captured by reference, unlike this shared state, so the caller must
  // keep both alive until the end.
  auto run = std::make_shared<Run>();
  const auto paced = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.fixedDt));
  // A window run waits for its next frame itself unless the host calls it at its pace.
  const bool waits = !options.headless && !platform::host::hostPacesFrames();
  auto step = [&engine, &options, shouldStop, context, run, paced, waits, frameDelta = std::move(frameDelta)] {
    RunResult& result = run->result;
    // Tested before the frame runs: a limit of 3 gives three frames and stops on the fourth call,
    // and a limit of 0 runs none.
    if (options.frames && result.frames >= *options.frames) {
      result.exitReason = "frames";
      return false;
    }
    if (shouldStop && shouldStop(context)) {
      result.exitReason = "quit";
      return false;
    }
    float delta = options.fixedDt;
    if (!options.headless) {
      // Paced by the wall clock: sleep to the frame rate, then use the real elapsed time.
      if (waits) std::this_thread::sleep_until(run->last + paced);
      // After a frame that overran its time the sleep ends at once, and the longer elapsed time
      // becomes the delta.
      const auto now = Clock::now();
      delta = std::chrono::duration<float>(now - run->last).count();
      run->last = now;
    }
    // The number passed is that of the frame about to run, hence the plus one.
    if (frameDelta) delta = frameDelta(engine.clock().frameCount() + 1, delta);
    engine.runFrame(delta);
    ++result.frames;
    return true;
  };
  auto end = [&engine, run, finish = std::move(finish)] {
    RunResult& result = run->result;
    result.gameTime = engine.clock().gameTime();
    result.realTime = engine.clock().realTime();
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - run->start).count();
    return finish(result);
  };
  return platform::host::runFrameLoop(std::move(step), std::move(end));
}

bool writeReport(const std::string& file, const RunResult& result, const nlohmann::json& perFrame) {
  nlohmann::json j;
  j["frames"] = result.frames;
  j["gameTime"] = result.gameTime;
  j["realTime"] = result.realTime;
  j["wallSeconds"] = result.wallSeconds;
  j["exitReason"] = result.exitReason;
  j["perFrame"] = perFrame;
  std::ofstream out(file, std::ios::trunc);
  out << j.dump(2) << '\n';
  // A failed open also leaves the stream in a failed state, so this one test covers it.
  if (!out) {
    platform::log::error("cannot write the report to {0}", file);
    return false;
  }
  return true;
}

}  // namespace cg::app
