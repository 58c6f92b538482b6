/*
 * Sends each message to the console, to an optional file and to a bounded list in memory that can
 * be searched later. Everything hangs off one State, and each public function locks its mutex, so
 * threads take turns. Only the file depends on init: write sets up the console itself.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <memory>
#include <mutex>

namespace cg::platform::log {
namespace {

constexpr std::size_t kCaptureLimit = 4096;

struct State {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::deque<Entry> capture;
  std::size_t errors = 0;
  bool consoleEnabled = true;
};

State& state() {
  // Built on first use, so logging also works from other files' static initialisers.
  static State s;
  return s;
}

// The caller holds the mutex. The check matters because spdlog throws when a logger name is
// registered twice.
void ensureConsole(State& s) {
  if (!s.console) {
    s.console = spdlog::stderr_color_mt("crystal-guard-console");
    s.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    s.console->set_level(spdlog::level::info);
  }
}

}  // namespace

void init(const std::string& filePath) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ensureConsole(s);
  // The first file that opens stays for good; after a failed open, file is still null and a later
  // init may try again.
  if (!filePath.empty() && !s.file) {
    try {
      s.file = std::make_shared<spdlog::logger>("crystal-guard-file",
                                                std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath, true));
      s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
      // Errors reach the disk at once; info lines may wait in the buffer.
      s.file->flush_on(spdlog::level::err);
    } catch (const spdlog::spdlog_ex& e) {
      s.console->error("cannot open log file {}: {}", filePath, e.what());
    }
  }
}

void write(Level level, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ensureConsole(s);
  const auto spdLevel = level == Level::Error ? spdlog::level::err : spdlog::level::info;
  // Passing text as an argument prints any braces in it literally.
  if (s.consoleEnabled) s.console->log(spdLevel, "{}", text);
  if (s.file) s.file->log(spdLevel, "{}", text);
  // Message 4097 pushes out the first, but errors still counts those dropped.
  if (s.capture.size() >= kCaptureLimit) s.capture.pop_front();
  s.capture.push_back({level, std::string(text)});
  if (level == Level::Error) ++s.errors;
}

std::vector<Entry> captured() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return {s.capture.begin(), s.capture.end()};
}

void clearCaptured() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.capture.clear();
  s.errors = 0;
}

std::size_t errorCount() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.errors;
}

bool capturedContains(Level level, std::string_view fragment) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (const Entry& e : s.capture) {
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void setConsoleEnabled(bool enabled) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.consoleEnabled = enabled;
}

}  // namespace cg::platform::log
