#!/usr/bin/env bash
# A window resized from 1280x720 to 1000x900 under Xvfb: the canvas keeps its shape
# between black bars above and below, and a click on the start button where it is now
# drawn starts the run (the battle screen opens, the screenshot is taken then). Then a run
# recorded in a window replays headless to the same report.
# Env (from scripts/test.sh): GAME, RUN_DIR.
set -euo pipefail
: "${GAME:?GAME must name the crystal-guard executable}"
: "${RUN_DIR:?RUN_DIR must name a scratch folder}"
OUT="$RUN_DIR/resized.png"
rm -f "$OUT"
# The start button's centre in a 1000x900 window: the canvas is 1000x563 from y 168, the
# button at 0.806 of its height.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  GAME="$GAME" OUT="$OUT" DATA="$RUN_DIR/resize-data" LOG="$RUN_DIR/resize.log" \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$GAME" --window 1280x720 --data-dir "$DATA" --frames 1800 --stop-on-screen UIBattle --screenshot "$OUT" \
      > "$LOG" 2>&1 &
    game=$!
    window=$(xdotool search --sync --name "Crystal Guard" | head -n 1)
    sleep 1
    xdotool windowsize "$window" 1000 900
    sleep 1.5
    xdotool mousemove --window "$window" 500 622 click 1
    wait "$game"
  ' || { cat "$RUN_DIR/resize.log" >&2; echo "window resize: the click after the resize did not start the run" >&2; exit 1; }
size=$(identify -format "%wx%h" "$OUT")
[ "$size" = "1000x900" ] || { echo "window resize: the screenshot is $size, not 1000x900" >&2; exit 1; }
# The bars: every pixel black. The canvas: not.
for bar in 1000x168+0+0 1000x169+0+731; do
  colours=$(convert "$OUT" -crop "$bar" +repage -format %c histogram:info:- | wc -l)
  top=$(convert "$OUT" -crop "$bar" +repage -format %c histogram:info:- | head -n 1)
  if [ "$colours" -ne 1 ] || ! grep -q "#000000" <<<"$top"; then
    echo "window resize: the bar $bar is not plain black" >&2
    exit 1
  fi
done
colours=$(convert "$OUT" -crop 1000x563+0+168 +repage -format %c histogram:info:- | wc -l)
[ "$colours" -ge 50 ] || { echo "window resize: the canvas looks blank" >&2; exit 1; }
echo "window resize: $OUT letterboxed, the click after the resize started the run"

# A run recorded in a window (its frames take the time the wall clock gives them) replays
# headless to the same report.
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --window 1280x720 --autoplay --seed 4 --frames 300 \
  --data-dir "$RUN_DIR/window-record-data" --record "$RUN_DIR/window.replay" --report "$RUN_DIR/window.json" \
  > "$RUN_DIR/window-record.log" 2>&1
"$GAME" --headless --replay "$RUN_DIR/window.replay" --report "$RUN_DIR/window-replayed.json" > /dev/null 2>&1
python3 - "$RUN_DIR/window.json" "$RUN_DIR/window-replayed.json" <<'PY'
import json, sys
recorded, replayed = (json.load(open(f)) for f in sys.argv[1:3])
for report in (recorded, replayed):
    for field in ("wallSeconds", "perFrame"):  # the window draws, the headless replay does not
        report.pop(field, None)
assert recorded == replayed, (recorded, replayed)
print("window recording: replayed headless to the same report,", recorded["frames"], "frames")
PY
