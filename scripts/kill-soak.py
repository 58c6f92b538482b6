#!/usr/bin/env python3
"""Kill-during-save soak: runs the game headless with autoplay on one data folder, kills
it with SIGKILL at a random moment, checks the store, and starts again, COUNT times.

Before the first run the store is given progress to keep: gun and attached-skill levels,
a second gun unlocked and crystals enough to revive with them. After every kill the store
must open, pass SQLite's check and every row's own check, hold readable key-value kinds,
keep every value that only grows (gun and attached-skill levels, unlocks, the highest
inventory uuid) at least where it was, never lose a key, and never be moved aside. The
inventory must read, with unique uuids none above the highest handed out; its crystals
may only change as the killed run's own log allows (a revive paid with crystals, the
settlement's crystals, the two together); a suspended run must read, at the level of the
gun it names, and it leaves the store only with the settlement's crystals (the two are
one save). With --probe the game also writes one generation number into every stored
kind on every frame (its hidden --dev-save-probe option): then every kind must hold the
same generation (no save half done) and it must never go back.

Runs start at level 1 or, for a share of them (--late-share), at a late level where the
gun soon falls: those meet the revive and the settlement within seconds. The summary
counts the runs whose log shows a blessing picked, a revive and a settlement.

Usage: kill-soak.py --game PATH COUNT SEED [--probe] [--max-delay S] [--late-share P] [--folder DIR]
Exit status 0 when every check held, 1 otherwise.
"""

import argparse
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storelib  # noqa: E402


REVIVE_CRYSTALS = 500  # the revive screen's price in crystals
CRYSTAL_ITEM = 11
RUN_KEY = "battle_cache"
# Progress given to the store before the first run: what the run must carry, and keep.
SEEDED_INT32 = {"gun_1_level": 2, "gun_2_level": 3, "attach_skill_1_level": 2, "attach_skill_2_level": 1,
                "last_select_attach_skill_id": 1}
SEEDED_BOOL = {"gun_unlock2": 1}
SEEDED_CRYSTALS = 2000
LATE_LEVELS = (12, 25)  # where a late run starts: the gun falls within seconds


def seed_progress(game, folder):
    """Creates the store with a few frames of the game, then gives it progress to keep."""
    subprocess.run([game, "--headless", "--frames", "3", "--data-dir", folder], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    path = os.path.join(folder, "prefs.db")
    rows = storelib.read_rows(path)
    kinds = {key: storelib.decode_kind(key, rows[key][1]) if key in rows else {} for key in storelib.KIND_KEYS}
    kinds["MsgPB.LstInt32Data"].update(SEEDED_INT32)
    kinds["MsgPB.LstBoolData"].update(SEEDED_BOOL)
    inventory = storelib.encode_message(
        (1, storelib.encode_message((1, 1), (2, CRYSTAL_ITEM), (4, SEEDED_CRYSTALS), (5, 1700000000))))
    kinds["MsgPB.LstStrData"]["HandlerItem"] = storelib.base64.b64encode(inventory).decode()
    kinds["MsgPB.LstInt64Data"]["HandlerItem_Max_Uuid"] = 1
    storelib.write_rows(path, {key: storelib.encode_kind(entries) for key, entries in kinds.items()})


def run_events(output):
    """What the killed run's log says it did: blessings picked, revives (and whether one
    was paid with crystals), the settlement's crystals (None before it)."""
    settled = re.search(r"level run settled: \S+, (-?\d+) crystals added", output)
    return {
        "blessing": "autoplay: picks card" in output,
        "revive": "autoplay: revives by" in output,
        "revive_crystals": "autoplay: revives by crystals" in output,
        "settled": int(settled.group(1)) if settled else None,
    }


def check_progress(rows, kinds, events, ended_by_itself, state):
    """Problems of the inventory and the suspended run after one run of the game."""
    problems = []
    strings = kinds.get("MsgPB.LstStrData", {})
    crystals = None
    if "HandlerItem" in strings:
        try:
            items = storelib.decode_inventory(strings["HandlerItem"])
        except ValueError as error:
            items = []
            problems.append("the inventory does not decode: %s" % error)
        uuids = [item["uuid"] for item in items]
        max_uuid = kinds.get("MsgPB.LstInt64Data", {}).get("HandlerItem_Max_Uuid", 0)
        if len(set(uuids)) != len(uuids):
            problems.append("the inventory repeats a uuid: %s" % uuids)
        if any(u < 1 or u > max_uuid for u in uuids):
            problems.append("an inventory uuid is outside 1..%d: %s" % (max_uuid, uuids))
        if any(item["count"] < 1 for item in items):
            problems.append("an inventory entry holds nothing: %s" % items)
        crystals = sum(item["count"] for item in items if item["item"] == CRYSTAL_ITEM)
    elif state["crystals"] is not None:
        problems.append("the inventory is gone")

    run = None
    if RUN_KEY in rows:
        try:
            run = storelib.decode_run(rows[RUN_KEY][1])
        except (ValueError, TypeError, AttributeError) as error:
            problems.append("the suspended run does not decode: %s" % error)
        if run is not None:
            if run["level"] < 1:
                problems.append("the suspended run has level %d" % run["level"])
            level = kinds.get("MsgPB.LstInt32Data", {}).get("gun_%d_level" % run["gun"])
            if level is not None and run["gun_level"] != level:
                problems.append("the suspended run's gun %d is at level %d, the store holds %d" %
                                (run["gun"], run["gun_level"], level))

    before = state["crystals"]
    if before is not None and crystals is not None:
        # The revive's price and the settlement's crystals are each saved with what they
        # change; the log names them just before (the settlement's line may also come a
        # frame after its save).
        settled = events["settled"]
        spent = [0, REVIVE_CRYSTALS] if events["revive_crystals"] else [0]
        if ended_by_itself:  # a run that ended by itself saved all it did
            spent = spent[-1:]
        change = crystals - before
        unpaid = set() if ended_by_itself and settled is not None else {-s for s in spent}
        paid = {settled - s for s in spent} if settled is not None else set()
        is_unpaid = change in unpaid
        is_paid = change in paid or (settled is None and not ended_by_itself and not is_unpaid)
        if not is_paid and not is_unpaid:
            problems.append("the crystals went from %d to %d; the run's log allows a change of %s" %
                            (before, crystals, sorted(paid | unpaid)))
        if is_paid and not is_unpaid and RUN_KEY in rows:
            problems.append("the settlement's crystals were paid but the run is still stored")
        if is_unpaid and not is_paid and state["run"] and RUN_KEY not in rows:
            problems.append("the suspended run left the store without the settlement's crystals")
    state["crystals"] = crystals
    state["run"] = RUN_KEY in rows
    return problems


def growing_values(kinds):
    """The values that only ever grow: levels and unlocks, and the highest uuid handed out."""
    out = {}
    for kind, entries in kinds.items():
        for key, data in entries.items():
            if key.endswith("_level") or key.startswith("gun_unlock") or key == "HandlerItem_Max_Uuid":
                out[(kind, key)] = int(data)
    return out


def check_store(folder, probe, state, events, ended_by_itself):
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
                continue
            backups = sorted(k for k in kinds[key] if ".unreadable" in k)
            if backups:
                problems.append("a backup of an unreadable value appeared in %s: %s" % (key, backups))
    lost = {k for k in state["keys"] if k != RUN_KEY} - set(rows)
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
    for kind, seeded in (("MsgPB.LstInt32Data", SEEDED_INT32), ("MsgPB.LstBoolData", SEEDED_BOOL)):
        for key, value in seeded.items():
            if kinds.get(kind, {}).get(key) != value:
                problems.append("%s %s is %r, it was given %r" % (kind, key, kinds.get(kind, {}).get(key), value))
    problems += check_progress(rows, kinds, events, ended_by_itself, state)
    state["keys"] = set(rows)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("count", type=int, help="how many kills")
    parser.add_argument("seed", type=int, help="seed of the kill moments and of the game runs")
    parser.add_argument("--game", required=True, help="the crystal-guard executable")
    parser.add_argument("--probe", action="store_true", help="the game saves every kind on every frame")
    parser.add_argument("--max-delay", type=float, default=3.0, help="longest run before a kill, in seconds")
    parser.add_argument("--late-share", type=float, default=0.5,
                        help="share of the runs that start at a late level (revive and settlement soon)")
    parser.add_argument("--folder", help="data folder to use (default: a new temporary one)")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    folder = args.folder or tempfile.mkdtemp(prefix="cg-kill-soak-")
    os.makedirs(folder, exist_ok=True)
    if not os.path.exists(os.path.join(folder, "prefs.db")):
        seed_progress(args.game, folder)
    state = {"keys": set(), "growing": {}, "generation": 0, "crystals": None, "run": False}
    check_store(folder, args.probe, state, run_events(""), False)  # what the store holds before the first kill
    failures = checked = kills = game_failures = 0
    reached = {"blessing": 0, "revive": 0, "settled": 0}
    started = time.monotonic()
    log = open(os.path.join(folder, "soak.log"), "ab")
    output_path = os.path.join(folder, "run.log")
    for kill in range(1, args.count + 1):
        command = [args.game, "--headless", "--autoplay", "--levels", "30", "--seed", str(rng.randrange(1 << 31)),
                   "--data-dir", folder]
        if rng.random() < args.late_share:
            command += ["--start-level", str(rng.randint(LATE_LEVELS[0], LATE_LEVELS[1]))]
        if args.probe:
            command.append("--dev-save-probe")
        with open(output_path, "wb") as output:
            game = subprocess.Popen(command, stdout=output, stderr=output, stdin=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.0, args.max_delay))
            ended_by_itself = game.poll() is not None
            if not ended_by_itself:
                game.send_signal(signal.SIGKILL)
                kills += 1
            status = game.wait()
        with open(output_path, "rb") as output:
            text = output.read()
        log.write(("== run %d: %s\n" % (kill, " ".join(command))).encode())
        log.write(text)
        events = run_events(text.decode(errors="replace"))
        for name in reached:
            reached[name] += events[name] is not None if name == "settled" else events[name]
        problems = check_store(folder, args.probe, state, events, ended_by_itself)
        checked += 1
        if problems:
            failures += 1
            print("run %d: %s" % (kill, "; ".join(problems)))
        if ended_by_itself and status != 0:
            # The game's own fault, not the store's: counted and shown apart.
            game_failures += 1
            last = [line for line in text.decode(errors="replace").splitlines() if "[error]" in line][-1:]
            print("run %d: the game ended by itself with status %d (%s): %s" %
                  (kill, status, " ".join(command[1:]), "".join(last) or "no error logged"))
    log.close()
    seconds = time.monotonic() - started
    print("kill soak (%s, seed %d): %d runs in %.0f s, %d killed, %d stores checked, %d failed; %d runs ended by "
          "themselves with an error; runs that picked a blessing %d, revived %d, settled %d; last generation %d; "
          "folder %s" %
          ("probe" if args.probe else "autoplay", args.seed, args.count, seconds, kills, checked, failures,
           game_failures, reached["blessing"], reached["revive"], reached["settled"], state["generation"], folder))
    return 1 if failures or game_failures else 0


if __name__ == "__main__":
    sys.exit(main())
