#pragma once
// The engine's log: two levels, information and error. Messages use fmt's indexed
// placeholders ("{0} of {1}"). Message texts that come from configuration are
// formatted at run time; a malformed one is logged as it stands instead of throwing.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace cg::platform::log {

enum class Level { Info, Error };

/// Sets up the console sink (and a file sink when `filePath` is not empty). Safe to call again.
void init(const std::string& filePath = {});

/// Writes an already formatted line.
void write(Level level, std::string_view text);

/// Formats `format` with `args` (indexed placeholders allowed) and writes it at information level.
template <typename... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}

/// Formats `format` with `args` and writes it at error level.
template <typename... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Formats a format string known only at run time (for example a localised text).
/// A malformed format or missing argument never throws: the raw format is returned
/// and the problem is logged as an error.
template <typename... Args>
std::string formatRuntime(std::string_view format, const Args&... args) {
  try {
    return fmt::format(fmt::runtime(format), args...);
  } catch (const fmt::format_error& e) {
    write(Level::Error, fmt::format("malformed format string \"{0}\": {1}", format, e.what()));
    return std::string(format);
  }
}

/// One line kept by the in-memory capture, for tests and for the in-game error counter.
struct Entry {
  Level level;
  std::string text;
};

/// Lines logged since the last `clearCaptured()`, oldest first (bounded to the newest 4096).
std::vector<Entry> captured();
void clearCaptured();
/// Number of error lines since the last `clearCaptured()`.
std::size_t errorCount();
/// True when some captured line of `level` contains `fragment`.
bool capturedContains(Level level, std::string_view fragment);

/// Silences the console (tests and fuzzers keep the capture only).
void setConsoleEnabled(bool enabled);

}  // namespace cg::platform::log
