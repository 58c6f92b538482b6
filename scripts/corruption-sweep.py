#!/usr/bin/env python3
"""Corruption sweep: damages a healthy store COUNT times, starts the game on each damaged
copy, and sorts what the game did with the damage.

The healthy store holds every stored kind: the four key-value kinds (with gun levels and
an inventory inside), a suspended run, the language setting and the probe's integer.
Each case damages one row (cuts its text, flips a bit of its value, key or kind, makes it
NULL or empty), the inventory inside the text kind (cuts it, flips a bit, empties it), or
the file itself (cuts it, flips bytes, zeroes a page). A row's damage is
made either behind the store's back (the row keeps its old check, as a damaged disk would
leave it) or with its check written anew ("rechecked": the value was damaged before it
reached the store, which no row check can see; what is left to catch it is the messages'
own checks).

Outcomes, for each case, after one short headless run of the game:
  kept       the damaged value is kept under a "<key>.unreadable" backup (a row, or an
             entry of a key-value kind), or the file was moved aside; the game went on
             without it
  refused    the game logged the damage and did without the value, keeping no copy
  unchanged  the damage did not change what the game read
  silent     the game took a different value as the player's progress, and said nothing
  crash      the game did not end normally
A crash, or a silent outcome of damage made behind the store's back, is a failure.
Silent outcomes of rechecked damage are counted apart: they show what the messages' own
checks miss.

Usage: corruption-sweep.py --game PATH COUNT SEED [--folder DIR]
Exit status 0 when there was no failure, 1 otherwise.
"""

import argparse
import collections
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storelib  # noqa: E402

ROW_DAMAGES = ("truncate", "flip-value", "flip-key", "flip-kind", "null", "empty")
FILE_DAMAGES = ("truncate-file", "flip-file", "zero-page")
INVENTORY = "HandlerItem"  # the inventory: a message stored as an entry of the text kind
INVENTORY_DAMAGES = ("truncate", "flip-value", "empty")


def saved_run():
    """A suspended run the shipped configuration can restore: level 7, crystal level 3,
    gun 1 at level 1 with the sprint skill, one prop at (2, 3), 95.5 s, revived."""
    m = storelib.encode_message
    run = m((1, m((1, 7), (2, 3))),
            (2, m((1, 1), (2, 1), (3, 201), (5, 420), (6, 37))),
            (3, m((1, m((1, 1), (2, m((1, 2), (2, 3))))))),
            (4, m((1, ("f32", 95.5)), (2, 1))))
    return storelib.base64.b64encode(run).decode()


def make_healthy_store(game, folder):
    subprocess.run([game, "--headless", "--dev-save-probe", "--frames", "30", "--data-dir", folder],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(folder, "prefs.db")
    rows = storelib.read_rows(path)
    kinds = {key: storelib.decode_kind(key, rows[key][1]) for key in storelib.KIND_KEYS}
    inventory = storelib.encode_message((1, storelib.encode_message((1, 1), (2, 11), (4, 120), (5, 1700000000))))
    kinds["MsgPB.LstStrData"]["HandlerItem"] = storelib.base64.b64encode(inventory).decode()
    kinds["MsgPB.LstInt64Data"]["HandlerItem_Max_Uuid"] = 1
    kinds["MsgPB.LstInt32Data"]["gun_2_level"] = 4
    kinds["MsgPB.LstBoolData"]["gun_unlock2"] = 1
    new_rows = {key: storelib.encode_kind(entries) for key, entries in kinds.items()}
    new_rows["battle_cache"] = saved_run()
    new_rows["currLanguageIndex"] = 1
    storelib.write_rows(path, new_rows)
    # Everything into the file itself, so that damage to the file is not masked by the log.
    with sqlite3.connect(path) as db:
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")


def run_game(game, folder):
    result = subprocess.run([game, "--headless", "--frames", "3", "--data-dir", folder], capture_output=True,
                            text=True, errors="replace", timeout=120)
    return result.returncode, result.stdout + result.stderr


def flip_bit(text, rng):
    raw = bytearray(text.encode())
    if not raw:
        return text
    i = rng.randrange(len(raw))
    raw[i] ^= 1 << rng.randrange(7)  # stays ASCII, as SQLite would still read it as text
    return raw.decode(errors="replace")


def damage_row(path, key, damage, recheck, rng):
    """Damages the row of `key`; returns the key the damaged row now has."""
    with sqlite3.connect(path) as db:
        kind, text, number = db.execute("SELECT kind, text_value, int_value FROM prefs WHERE key = ?",
                                        (key,)).fetchone()
        value = text if kind == 0 else number
        new_key = key
        if damage == "truncate":
            value = value[:rng.randrange(len(value))] if kind == 0 else int(str(value)[:-1] or 0)
        elif damage == "flip-value":
            value = flip_bit(value, rng) if kind == 0 else value ^ (1 << rng.randrange(62))
        elif damage == "flip-key":
            new_key = flip_bit(key, rng)
        elif damage == "flip-kind":
            kind ^= 1
        elif damage == "null":
            value = None
        elif damage == "empty":
            value = "" if kind == 0 else 0
        if damage == "flip-kind":
            columns = (text, number)  # the value stays where it was, read as the other kind
        else:
            columns = (value, None) if kind == 0 else (None, value)
        check = storelib.row_check(new_key, kind, value) if recheck and value is not None else None
        db.execute("UPDATE prefs SET key = ?, kind = ?, text_value = ?, int_value = ?, "
                   "crc = CASE WHEN ? THEN ? ELSE crc END WHERE key = ?",
                   (new_key, kind, columns[0], columns[1], recheck and check is not None, check, key))
    return new_key


def damage_inventory(path, damage, recheck, rng):
    """Damages the inventory's text inside the text kind, and stores the kind again."""
    kind_key = "MsgPB.LstStrData"
    rows = storelib.read_rows(path)
    entries = storelib.decode_kind(kind_key, rows[kind_key][1])
    text = entries[INVENTORY]
    if damage == "truncate":
        text = text[:rng.randrange(len(text))]
    elif damage == "flip-value":
        text = flip_bit(text, rng)
    else:
        text = ""
    entries[INVENTORY] = text
    value = storelib.encode_kind(entries)
    with sqlite3.connect(path) as db:
        check = storelib.row_check(kind_key, 0, value)
        db.execute("UPDATE prefs SET text_value = ?, crc = CASE WHEN ? THEN ? ELSE crc END WHERE key = ?",
                   (value, recheck, check, kind_key))


def kind_backups(rows):
    """The "<key>.unreadable" entries inside the key-value kinds of `rows`."""
    found = set()
    for key in storelib.KIND_KEYS:
        if key in rows and not storelib.row_problem(key, rows[key]):
            try:
                found |= {(key, k) for k in storelib.decode_kind(key, rows[key][1]) if ".unreadable" in k}
            except (ValueError, UnicodeDecodeError):
                pass
    return found


def damage_file(path, damage, rng):
    size = os.path.getsize(path)
    with open(path, "r+b") as f:
        if damage == "truncate-file":
            f.truncate(rng.randrange(size))
        elif damage == "flip-file":
            for _ in range(rng.randint(1, 4)):
                f.seek(rng.randrange(size))
                byte = f.read(1)
                f.seek(-1, os.SEEK_CUR)
                f.write(bytes([byte[0] ^ (1 << rng.randrange(8))]))
        else:
            page = 4096
            f.seek(rng.randrange(max(1, size // page)) * page)
            f.write(bytes(page))


def after_rows(folder):
    try:
        return storelib.read_rows(os.path.join(folder, "prefs.db"))
    except (sqlite3.DatabaseError, OSError):
        return None


def classify(status, output, before, after, damaged_keys, folder, original_run):
    """The outcome, and the keys whose values changed."""
    if status != 0:
        return "crash", []
    if storelib.moved_aside(folder):
        return "kept", []
    if after is None:
        return "silent", ["the store cannot be read after the run"]
    backups = [k for k in after if ".unreadable" in k and k not in before]
    backups += ["%s in %s" % (k, kind) for kind, k in kind_backups(after) - kind_backups(before)]
    if backups:
        return "kept", backups
    changed = [k for k in set(before) | set(after) if ".unreadable" not in k and before.get(k) != after.get(k)]
    # A stored run moves into memory at start-up, so it is never in the store after a run:
    # one that was damaged and is not kept aside was taken as a run to resume.
    if "battle_cache" in damaged_keys and original_run is not None:
        changed.append("battle_cache")
    if not changed:
        return "unchanged", []
    if "[error]" in output:
        return "refused", changed
    return "silent", changed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("count", type=int, help="how many damaged stores to try")
    parser.add_argument("seed", type=int, help="seed of the damage")
    parser.add_argument("--game", required=True, help="the crystal-guard executable")
    parser.add_argument("--folder", help="work folder (default: a new temporary one)")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = args.folder or tempfile.mkdtemp(prefix="cg-corruption-sweep-")
    os.makedirs(work, exist_ok=True)
    healthy = os.path.join(work, "healthy")
    shutil.rmtree(healthy, ignore_errors=True)
    make_healthy_store(args.game, healthy)
    reference = os.path.join(work, "reference")
    shutil.rmtree(reference, ignore_errors=True)
    shutil.copytree(healthy, reference)
    status, output = run_game(args.game, reference)
    if status != 0 or "[error]" in output:
        print("the healthy store does not start cleanly:\n" + output)
        return 1
    before = storelib.read_rows(os.path.join(reference, "prefs.db"))
    keys = sorted(storelib.read_rows(os.path.join(healthy, "prefs.db")))

    outcomes = collections.Counter()
    failures = 0
    for case in range(1, args.count + 1):
        folder = os.path.join(work, "case")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(healthy, folder)
        path = os.path.join(folder, "prefs.db")
        target = rng.choice(keys + ["file", INVENTORY])
        recheck = False
        if target == INVENTORY:
            damage = rng.choice(INVENTORY_DAMAGES)
            recheck = rng.random() < 0.5
            damage_inventory(path, damage, recheck, rng)
            damaged = {"MsgPB.LstStrData"}
            label = "inventory"
            run_text = None
        elif target == "file":
            damage = rng.choice(FILE_DAMAGES)
            damage_file(path, damage, rng)
            damaged = set(keys)
            label = "file"
            run_text = None
        else:
            damage = rng.choice(ROW_DAMAGES)
            recheck = damage in ("truncate", "flip-value", "flip-key", "empty") and rng.random() < 0.5
            new_key = damage_row(path, target, damage, recheck, rng)
            damaged = {target, new_key}
            label = target
            run_text = storelib.read_rows(path).get("battle_cache", (0, None, 0))[1] if target == "battle_cache" else None
            if target == "battle_cache" and run_text == saved_run():
                run_text = None  # the damage left the run as it was
        status, output = run_game(args.game, folder)
        outcome, changed = classify(status, output, before, after_rows(folder), damaged, folder, run_text)
        outcomes[(label, damage + (" rechecked" if recheck else ""), outcome)] += 1
        if outcome == "crash" or (outcome == "silent" and not recheck):
            failures += 1
            print("case %d: %s of %s%s: %s (changed: %s)\n%s" % (
                case, damage, label, " (rechecked)" if recheck else "", outcome, ", ".join(sorted(changed)),
                output[-2000:]))
            shutil.copytree(folder, os.path.join(work, "failure-%d" % case))
    print("corruption sweep (seed %d): %d cases, %d failures" % (args.seed, args.count, failures))
    for (label, damage, outcome), n in sorted(outcomes.items()):
        print("  %-22s %-22s %-10s %d" % (label, damage, outcome, n))
    totals = collections.Counter()
    for (label, damage, outcome), n in outcomes.items():
        totals[outcome + (" (rechecked)" if "rechecked" in damage else "")] += n
    print("  by outcome: " + ", ".join("%s %d" % kv for kv in sorted(totals.items())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
