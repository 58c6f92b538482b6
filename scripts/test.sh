#!/usr/bin/env bash
# Builds everything and runs every check: the layering of the libraries, the test suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, headless game runs, a windowed
# smoke run under Xvfb, each fuzz target for a few seconds, the store campaigns, and the
# web build played in headless Chromium.
# Usage: scripts/test.sh  (FUZZ_SECONDS=N to fuzz longer; CG_WEB=0 leaves the web step out)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-$ROOT/build-ci}
FUZZ_SECONDS=${FUZZ_SECONDS:-10}

bash scripts/install-deps.sh

echo "== layering (no library uses one above it)"
python3 scripts/check-layers.py

echo "== build (sanitizers on, warnings as errors)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCG_SANITIZE=ON -DCG_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy

echo "== unit and integration tests"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"

echo "== headless run"
GAME="$BUILD/src/app/crystal-guard"
RUN_DIR=$(mktemp -d)
trap 'rm -rf "$RUN_DIR"' EXIT
"$GAME" --headless --frames 600 --data-dir "$RUN_DIR/data" --report "$RUN_DIR/report.json"
python3 - "$RUN_DIR/report.json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
assert report["frames"] == 600, report
print("headless report:", report)
PY

for extra in scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra")"
  BUILD="$BUILD" RUN_DIR="$RUN_DIR" GAME="$GAME" FUZZ_SECONDS="$FUZZ_SECONDS" bash "$extra"
done

echo "== all checks passed"
