/*
 * Runs the registered benchmarks with console logging off, and exits with 1 on an unrecognised
 * argument.
 */
#include "platform/log/Log.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  cg::platform::log::setConsoleEnabled(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
