// Start-up cost of the configuration: parsing the shipped file and building every
// configuration object and record from it.

#include "config/ConfigMgr.h"
#include "platform/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ConfigLoadShipped(benchmark::State& state) {
  cg::platform::Resources resources;
  resources.addRoot(CG_BENCH_GENERATED_ASSETS_DIR);
  const auto bytes = resources.loadBytes("Config/all");
  if (!bytes) {
    state.SkipWithError("Config/all was not built");
    return;
  }
  cg::ConfigMgr mgr;
  std::string error;
  for (auto _ : state) {
    if (!mgr.loadFromBytes(*bytes, error, "Config/all")) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes->size()));
}
BENCHMARK(BM_ConfigLoadShipped)->Unit(benchmark::kMillisecond);

}  // namespace
