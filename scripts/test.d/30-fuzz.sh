#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS seconds from its
# area's seed corpus (fuzz/<area>/corpus; the targets of one area share it).
# Longer runs by hand: FUZZ_SECONDS=600 bash scripts/test.d/30-fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
FUZZ_BUILD=${FUZZ_BUILD:-$ROOT/build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-10}

cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCG_BUILD_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCG_BUILD_TESTS=OFF -DCG_BUILD_BENCH=OFF >/dev/null
cmake --build "$FUZZ_BUILD" -j "${JOBS:-$(nproc)}" --target cg_fuzzers

shopt -s nullglob
status=0
# Each fuzz/<area>.cmake declares its targets; fuzz/<area>/corpus seeds them and a
# fuzz/<area>/*.dict, if any, guides them.
for cmakefile in fuzz/*.cmake; do
  area=$(basename "$cmakefile" .cmake)
  for name in $(grep -o 'cg_add_fuzzer( *[A-Za-z0-9_]*' "$cmakefile" | sed 's/cg_add_fuzzer( *//'); do
    target="$FUZZ_BUILD/fuzz/$name"
    [ -x "$target" ] || { echo "missing fuzz target $name"; status=1; continue; }
    work=$(mktemp -d)
    [ -d "fuzz/$area/corpus" ] && cp -r "fuzz/$area/corpus"/. "$work"/
    dict=()
    for d in fuzz/"$area"/*.dict; do dict=(-dict="$ROOT/$d"); done
    echo "fuzzing $name for ${SECONDS_EACH}s"
    if ! (cd "$work" && "$target" "${dict[@]}" -max_total_time="$SECONDS_EACH" -print_final_stats=0 . >"$work/log" 2>&1); then
      echo "$name found a crash:"; tail -40 "$work/log"; cp "$work"/crash-* "$ROOT" 2>/dev/null || true
      status=1
    fi
    rm -rf "$work"
  done
done
exit $status
