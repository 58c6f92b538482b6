#!/usr/bin/env bash
# Windowed smoke runs under Xvfb: the render and UI toolkit demo, and a battle played by
# autoplay; each writes a screenshot that must exist and show more than the background.
# Env (from scripts/test.sh): GAME, RUN_DIR.
set -euo pipefail
: "${GAME:?GAME must name the crystal-guard executable}"
: "${RUN_DIR:?RUN_DIR must name a scratch folder}"

# shot NAME ARGS...: runs the game under Xvfb with ARGS and checks the screenshot NAME.png.
shot() {
  local name=$1
  shift
  local out="$RUN_DIR/$name.png"
  rm -f "$out"
  # Leak checking is off for these runs only: Mesa, the X client libraries and fontconfig
  # keep allocations alive until the process exits, which LeakSanitizer reports as leaks
  # that are not ours. Address and undefined-behaviour checks stay on.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --screenshot "$out" --window 1280x720 \
    --data-dir "$RUN_DIR/$name-data" "$@"

  if [ ! -s "$out" ]; then
    echo "window smoke: no screenshot at $out" >&2
    exit 1
  fi
  # The histogram lists "count: (r,g,b) ..." per colour; the most common one is the
  # background. A drawn frame has many colours and a good share of non-background pixels.
  local total top colours
  read -r total top colours < <(convert "$out" -format %c histogram:info:- |
    awk '{ n = $1 + 0; total += n; if (n > top) top = n; colours++ } END { print total, top, colours }')
  local drawn=$((total - top))
  echo "window smoke: $out: ${colours} colours, ${drawn} of ${total} pixels off the background"
  if [ "$total" -ne $((1280 * 720)) ] || [ "$colours" -lt 50 ] || [ $((drawn * 100)) -lt $((total * 10)) ]; then
    echo "window smoke: the screenshot looks blank or the wrong size" >&2
    exit 1
  fi
  echo "window smoke: screenshot $out"
}

# The toolkit demo, the game itself (autoplay in touch mode a few seconds into level 1),
# and the cards screen.
shot demo --demo --frames 30
shot battle --autoplay --touch --seed 2 --frames 600
# The cards after level 1, taken when the screen opens.
shot cards --autoplay --seed 3 --levels 2 --debug-kill-mobs-after 0.3 --stop-on-screen UIBuff
# The settings over the main menu, opened from the menu's button, in English.
shot settings --lang en --stop-on-screen UISetting
