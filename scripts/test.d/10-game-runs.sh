#!/usr/bin/env bash
# Whole-game headless runs: thirty levels with every mob killed two seconds after it
# spawns (the waves a designer reads off the report), and three levels of autoplay. Autoplay
# may lose (the crystal or the hero falls, and nobody is there to revive it): that is a
# game outcome, not a fault, but it must have cleared two levels first, picking a card
# after each.
set -euo pipefail
# The shipped content has no configuration problem (links, parameters, texts, templates).
"$GAME" --check-config
"$GAME" --headless --levels 30 --debug-kill-mobs-after 2 --seed 7 --data-dir "$RUN_DIR/levels-data" \
  --report "$RUN_DIR/levels.json"
"$GAME" --headless --autoplay --seed 3 --levels 3 --data-dir "$RUN_DIR/autoplay-data" --report "$RUN_DIR/autoplay.json"
python3 - "$RUN_DIR/levels.json" "$RUN_DIR/autoplay.json" <<'PY'
import json, sys
levels = json.load(open(sys.argv[1]))
assert levels["levelsCompleted"] == 30, levels
assert [entry["level"] for entry in levels["levels"]] == list(range(1, 31))
assert all(entry["portals"]["count"] >= 1 and entry["mobsSpawnedTotal"] > 0 for entry in levels["levels"])
autoplay = json.load(open(sys.argv[2]))
assert autoplay["exitReason"] in ("levels", "lost"), autoplay
assert autoplay["levelsCompleted"] >= 2, autoplay
assert autoplay["player"]["kills"] > 0, autoplay["player"]
assert autoplay["player"]["gold"] > 600, autoplay["player"]  # the crystal collected the dropped gold
assert all(e["playerKills"] > 0 for e in autoplay["levels"] if e["completed"]), autoplay["levels"]
assert sum(e["playerKills"] for e in autoplay["levels"]) == autoplay["player"]["kills"], autoplay
# The stand-in player picked a card after every level it cleared, through the cards screen.
assert all("blessing" in e and e["blessing"]["picked"] in e["blessing"]["offered"]
           for e in autoplay["levels"] if e["completed"]), autoplay["levels"]
print("levels run:", levels["frames"], "frames;", sum(e["mobsSpawnedTotal"] for e in levels["levels"]), "mobs")
print("autoplay run:", autoplay["frames"], "frames;", autoplay["levelsCompleted"], "levels;", autoplay["player"],
      autoplay.get("lost", ""))
PY
# --resume on its own is refused, with one clear line, when there is no suspended run.
set +e
resumeSaid=$("$GAME" --headless --resume --frames 5 --data-dir "$RUN_DIR/resume-empty-data" 2>&1)
resumeStatus=$?
set -e
[ "$resumeStatus" -eq 2 ] || { echo "--resume without a suspended run exited $resumeStatus"; exit 1; }
grep -q -- "--resume: there is no suspended run" <<<"$resumeSaid"
