#include "app/HeadlessRunner.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

namespace cg::app {

RunResult runFrames(platform::Engine& engine, const AppOptions& options, bool (*shouldStop)(void*), void* context) {
  using Clock = std::chrono::steady_clock;
  RunResult result;
  const auto start = Clock::now();
  auto last = start;
  const auto paced = std::chrono::duration<double>(options.fixedDt);
  while (true) {
    if (options.frames && result.frames >= *options.frames) {
      result.exitReason = "frames";
      break;
    }
    if (shouldStop && shouldStop(context)) {
      result.exitReason = "quit";
      break;
    }
    float delta = options.fixedDt;
    if (!options.headless) {
      // Paced by the wall clock: sleep to the frame rate, then use the real elapsed time.
      const auto next = last + std::chrono::duration_cast<Clock::duration>(paced);
      std::this_thread::sleep_until(next);
      const auto now = Clock::now();
      delta = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    engine.runFrame(delta);
    ++result.frames;
  }
  result.gameTime = engine.clock().gameTime();
  result.realTime = engine.clock().realTime();
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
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
  if (!out) {
    platform::log::error("cannot write the report to {0}", file);
    return false;
  }
  return true;
}

}  // namespace cg::app
