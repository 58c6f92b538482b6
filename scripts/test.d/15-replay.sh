#!/usr/bin/env bash
# Replays: three levels of autoplay recorded and played back write the same report, field
# by field (apart from the wall clock and the heap of the process); a damaged replay is
# refused with a message that names its line.
set -euo pipefail
DIR="$RUN_DIR/replay"
mkdir -p "$DIR"
"$GAME" --headless --autoplay --seed 3 --levels 3 --data-dir "$DIR/data" --record "$DIR/run.replay" \
  --report "$DIR/recorded.json"
"$GAME" --headless --replay "$DIR/run.replay" --report "$DIR/replayed.json"
python3 - "$DIR/recorded.json" "$DIR/replayed.json" <<'PY'
import json, sys
recorded, replayed = (json.load(open(f)) for f in sys.argv[1:3])
for report in (recorded, replayed):
    report.pop("wallSeconds", None)
    for field in ("allocations", "countsMalloc"):
        report.get("perFrame", {}).pop(field, None)
assert recorded == replayed, "the replay's report differs from the recorded run's"
print("replay:", recorded["frames"], "frames,", recorded["levelsCompleted"], "levels, the same report")
PY
sed 's/ stand-in click / stand-in jump /' "$DIR/run.replay" > "$DIR/bad.replay"
if "$GAME" --headless --replay "$DIR/bad.replay" 2> "$DIR/bad.log"; then
  echo "a damaged replay was played" >&2
  exit 1
fi
grep -q 'line [0-9]*: unknown command "jump"' "$DIR/bad.log"
