#!/usr/bin/env python3
"""Kill-during-save soak: runs the game headless with autoplay on one data folder, kills
it with SIGKILL at a random moment, checks the store, and starts again, COUNT times.

After every kill the store must open, pass SQLite's check and every row's own check,
hold readable key-value kinds, keep every value that only grows (gun levels, unlocks, the
highest inventory uuid) at least where it was, never lose a key, and never be moved
aside. With --probe the game writes one generation number into every stored kind on
every frame (its hidden --dev-save-probe option): then every kind must hold the same
generation (no save half done) and it must never go back.

Usage: kill-soak.py --game PATH COUNT SEED [--probe] [--max-delay S] [--folder DIR]
Exit status 0 when every check held, 1 otherwise.
"""

import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storelib  # noqa: E402


def growing_values(kinds):
    """The values that only ever grow: levels and unlocks, and the highest uuid handed out."""
    out = {}
    for kind, entries in kinds.items():
        for key, data in entries.items():
            if key.endswith("_level") or key.startswith("gun_unlock") or key == "HandlerItem_Max_Uuid":
                out[(kind, key)] = int(data)
    return out


def check_store(folder, probe, state):
    """Problems of the store after a kill; updates `state` with what was seen."""
    path = os.path.join(folder, "prefs.db")
    if storelib.moved_aside(folder):
        return ["the store was moved aside: %s" % storelib.moved_aside(folder)]
    if not os.path.exists(path):
        return [] if state["keys"] == set() else ["the store is gone"]
    try:
        rows = storelib.read_rows(path)
    except Exception as error:  # noqa: BLE001 - any failure to read is the finding
        return ["cannot read the store: " + storelib.describe_error(error)]
    problems = []
    for key, row in rows.items():
        why = storelib.row_problem(key, row)
        if why:
            problems.append("row %r: %s" % (key, why))
        if ".unreadable" in key:
            problems.append("a backup of an unreadable value appeared: %r" % key)
    kinds = {}
    for key in storelib.KIND_KEYS:
        if key in rows:
            try:
                kinds[key] = storelib.decode_kind(key, rows[key][1])
            except ValueError as error:
                problems.append("kind %s does not decode: %s" % (key, error))
    lost = {k for k in state["keys"] if k != "battle_cache"} - set(rows)
    if lost:
        problems.append("keys lost: %s" % sorted(lost))
    for name, value in growing_values(kinds).items():
        if value < state["growing"].get(name, value):
            problems.append("%s went back from %d to %d" % (name, state["growing"][name], value))
        state["growing"][name] = value
    if probe and storelib.PROBE_KEY in rows:
        generation = rows[storelib.PROBE_KEY][1]
        seen = {
            "raw": generation,
            "string": int(kinds.get("MsgPB.LstStrData", {}).get(storelib.PROBE_KEY, -1)),
            "int32": kinds.get("MsgPB.LstInt32Data", {}).get(storelib.PROBE_KEY, -1),
            "int64": kinds.get("MsgPB.LstInt64Data", {}).get(storelib.PROBE_KEY, -1),
        }
        if len(set(seen.values())) != 1:
            problems.append("the kinds hold different generations: %s" % seen)
        parity = kinds.get("MsgPB.LstBoolData", {}).get(storelib.PROBE_PARITY_KEY)
        if parity is not None and bool(parity) != (generation % 2 == 1):
            problems.append("the bool kind's parity does not match generation %d" % generation)
        if generation < state["generation"]:
            problems.append("the generation went back from %d to %d" % (state["generation"], generation))
        state["generation"] = generation
    state["keys"] = set(rows)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("count", type=int, help="how many kills")
    parser.add_argument("seed", type=int, help="seed of the kill moments and of the game runs")
    parser.add_argument("--game", required=True, help="the crystal-guard executable")
    parser.add_argument("--probe", action="store_true", help="the game saves every kind on every frame")
    parser.add_argument("--max-delay", type=float, default=3.0, help="longest run before a kill, in seconds")
    parser.add_argument("--folder", help="data folder to use (default: a new temporary one)")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    folder = args.folder or tempfile.mkdtemp(prefix="cg-kill-soak-")
    os.makedirs(folder, exist_ok=True)
    state = {"keys": set(), "growing": {}, "generation": 0}
    failures = checked = 0
    started = time.monotonic()
    log = open(os.path.join(folder, "soak.log"), "ab")
    for kill in range(1, args.count + 1):
        command = [args.game, "--headless", "--autoplay", "--levels", "30", "--seed", str(rng.randrange(1 << 31)),
                   "--data-dir", folder]
        if args.probe:
            command.append("--dev-save-probe")
        game = subprocess.Popen(command, stdout=log, stderr=log, stdin=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.0, args.max_delay))
        ended_by_itself = game.poll() is not None
        if not ended_by_itself:
            game.send_signal(signal.SIGKILL)
        status = game.wait()
        problems = check_store(folder, args.probe, state)
        if ended_by_itself and status != 0:
            problems.append("the game ended by itself with status %d" % status)
        checked += 1
        if problems:
            failures += 1
            print("kill %d: %s" % (kill, "; ".join(problems)))
    log.close()
    seconds = time.monotonic() - started
    print("kill soak (%s, seed %d): %d kills in %.0f s, %d stores checked, %d failed; last generation %d; folder %s" %
          ("probe" if args.probe else "autoplay", args.seed, args.count, seconds, checked, failures,
           state["generation"], folder))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
