#!/usr/bin/env bash
# Windowed smoke run: the render and UI toolkit demo under Xvfb draws 30 frames and
# writes a screenshot, which must exist and show more than the background colour.
# Env (from scripts/test.sh): GAME, RUN_DIR.
set -euo pipefail
: "${GAME:?GAME must name the crystal-guard executable}"
: "${RUN_DIR:?RUN_DIR must name a scratch folder}"

OUT="$RUN_DIR/demo.png"
rm -f "$OUT"
# Leak checking is off for this run only: Mesa, the X client libraries and fontconfig
# keep allocations alive until the process exits, which LeakSanitizer reports as leaks
# that are not ours. Address and undefined-behaviour checks stay on.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --demo --screenshot "$OUT" --frames 30 --window 1280x720 \
  --data-dir "$RUN_DIR/demo-data"

if [ ! -s "$OUT" ]; then
  echo "window smoke: no screenshot at $OUT" >&2
  exit 1
fi
# The histogram lists "count: (r,g,b) ..." per colour; the most common one is the
# background. A drawn frame has many colours and a good share of non-background pixels.
read -r total top colours < <(convert "$OUT" -format %c histogram:info:- |
  awk '{ n = $1 + 0; total += n; if (n > top) top = n; colours++ } END { print total, top, colours }')
drawn=$((total - top))
echo "window smoke: $OUT: ${colours} colours, ${drawn} of ${total} pixels off the background"
if [ "$total" -ne $((1280 * 720)) ] || [ "$colours" -lt 50 ] || [ $((drawn * 100)) -lt $((total * 10)) ]; then
  echo "window smoke: the screenshot looks blank or the wrong size" >&2
  exit 1
fi
echo "window smoke: screenshot $OUT"
