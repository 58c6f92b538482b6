#!/usr/bin/env python3
"""The balance curve: runs the stand-in player (autoplay) headless over a range of seeds,
each with a fresh data folder (the free gun, no upgrades, no crystals carried over), and
prints per seed the level the run ended in, whether it was won, how it was revived and
how long each level lasted in game time, then a summary: the median end level, the share
of runs that reached and that cleared level 10, the wins, and the level durations by band.

Usage: balance-curve.py [--game PATH] [--seeds 1-20] [--levels 30] [--jobs 4]
                        [--keep DIR] [--markdown]
Exit status 0 when every run finished (won or lost), 1 when a run failed or timed out.
"""

import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

# Runs at once at most: the machine is shared.
MAX_JOBS = 4
# Level bands of the summary: ordinary levels by tier, each boss level alone.
BANDS = [(1, 9), (10, 10), (11, 19), (20, 20), (21, 29), (30, 30)]
VICTORY = "UIVictorySettlement"
REVIVE_LINE = re.compile(r"autoplay: revives by (\w+)")
LEVEL_END_LINE = re.compile(r"level (\d+) ended after")


def parse_seeds(text):
    """'1-20' or '1,4,7' or '3' into a list of seeds."""
    seeds = []
    for part in text.split(","):
        if "-" in part:
            low, high = part.split("-", 1)
            seeds.extend(range(int(low), int(high) + 1))
        elif part:
            seeds.append(int(part))
    if not seeds:
        raise argparse.ArgumentTypeError("no seeds in %r" % text)
    return seeds


def revive_from_log(log):
    """How the run was revived ("ad", "crystals" or None) and in which level, from the log."""
    level_ended = 0
    for line in log.splitlines():
        ended = LEVEL_END_LINE.search(line)
        if ended:
            level_ended = int(ended.group(1))
        revive = REVIVE_LINE.search(line)
        if revive:
            return revive.group(1), level_ended + 1
    return None, None


def run_seed(game, seed, levels, keep, timeout):
    """Plays one seed; returns its row (a dict), with 'error' set when the run broke."""
    with tempfile.TemporaryDirectory(prefix="cg-balance-") as folder:
        report = os.path.join(keep or folder, "r%d.json" % seed)
        command = [game, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed),
                   "--report", report, "--data-dir", os.path.join(folder, "data")]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        row = {"seed": seed}
        try:
            done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env)
        except subprocess.TimeoutExpired:
            row["error"] = "timed out after %d s" % timeout
            return row
        log = done.stdout + done.stderr
        if keep:
            with open(os.path.join(keep, "r%d.log" % seed), "w", encoding="utf-8") as out:
                out.write(log)
        try:
            with open(report, encoding="utf-8") as data:
                j = json.load(data)
        except (OSError, ValueError) as error:
            row["error"] = "no report (exit %d): %s" % (done.returncode, error)
            return row
    entries = j.get("levels", [])
    row["won"] = j.get("settlement") == VICTORY
    row["endLevel"] = entries[-1]["level"] if entries else 0
    row["cleared"] = j.get("levelsCompleted", 0)
    row["exit"] = j.get("exitReason", "?")
    row["why"] = j.get("failure") or j.get("lost") or ""
    row["revived"] = bool(j.get("revived"))
    row["reviveBy"], row["reviveLevel"] = revive_from_log(log) if row["revived"] else (None, None)
    row["seconds"] = {e["level"]: e["seconds"] for e in entries if e.get("completed")}
    row["gameTime"] = j.get("gameTime", 0.0)
    if done.returncode != 0 or row["exit"] == "failed":
        row["error"] = "exit %d, %s: %s" % (done.returncode, row["exit"], row["why"])
    return row


def band_name(low, high):
    return str(low) if low == high else "%d-%d" % (low, high)


def summary(rows):
    """The summary figures of the finished rows."""
    ok = [r for r in rows if "error" not in r]
    out = {"runs": len(rows), "finished": len(ok)}
    if not ok:
        return out
    out["medianEndLevel"] = statistics.median(r["endLevel"] for r in ok)
    out["reached10"] = sum(1 for r in ok if r["endLevel"] >= 10)
    out["cleared10"] = sum(1 for r in ok if r["cleared"] >= 10)
    out["wins"] = sum(1 for r in ok if r["won"])
    out["revived"] = sum(1 for r in ok if r["revived"])
    bands = []
    for low, high in BANDS:
        times = [s for r in ok for level, s in r["seconds"].items() if low <= level <= high]
        if times:
            bands.append({"band": band_name(low, high), "levels": len(times), "median": statistics.median(times),
                          "min": min(times), "max": max(times)})
    out["bands"] = bands
    return out


def revive_text(row):
    if not row.get("revived"):
        return "no"
    return "%s (level %s)" % (row.get("reviveBy") or "?", row.get("reviveLevel") or "?")


def durations_text(row):
    return " ".join("%.0f" % row["seconds"][level] for level in sorted(row["seconds"]))


def print_plain(rows, s):
    print("%-4s %-5s %-4s %-7s %-18s %s" % ("seed", "ended", "won", "cleared", "revive", "level seconds (1, 2, ...)"))
    for r in rows:
        if "error" in r:
            print("%-4d ERROR %s" % (r["seed"], r["error"]))
            continue
        print("%-4d %-5d %-4s %-7d %-18s %s" % (r["seed"], r["endLevel"], "yes" if r["won"] else "no", r["cleared"],
                                               revive_text(r), durations_text(r)))
    print()
    if not s.get("finished"):
        print("no run finished")
        return
    n = s["finished"]
    print("runs finished: %d of %d" % (n, s["runs"]))
    print("median end level: %g" % s["medianEndLevel"])
    print("reached level 10: %d of %d (%.0f %%); cleared level 10: %d of %d" %
          (s["reached10"], n, 100.0 * s["reached10"] / n, s["cleared10"], n))
    print("wins: %d of %d; revived: %d of %d" % (s["wins"], n, s["revived"], n))
    print("level seconds (game time) of the cleared levels, by band:")
    for b in s["bands"]:
        print("  %-6s %3d levels  median %5.1f  min %5.1f  max %5.1f" %
              (b["band"], b["levels"], b["median"], b["min"], b["max"]))


def print_markdown(rows, s):
    print("| seed | ended in level | won | revive | level seconds (game time), level 1 on |")
    print("|---|---|---|---|---|")
    for r in rows:
        if "error" in r:
            print("| %d | error: %s | | | |" % (r["seed"], r["error"]))
            continue
        print("| %d | %d | %s | %s | %s |" % (r["seed"], r["endLevel"], "yes" if r["won"] else "no", revive_text(r),
                                             durations_text(r)))
    if not s.get("finished"):
        return
    n = s["finished"]
    print()
    print("Median end level %g; level 10 reached in %d of %d runs (cleared in %d); %d wins." %
          (s["medianEndLevel"], s["reached10"], n, s["cleared10"], s["wins"]))
    print()
    print("| levels | cleared | median s | min s | max s |")
    print("|---|---|---|---|---|")
    for b in s["bands"]:
        print("| %s | %d | %.0f | %.0f | %.0f |" % (b["band"], b["levels"], b["median"], b["min"], b["max"]))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=os.path.join(here, "..", "build-dev", "src", "app", "crystal-guard"),
                        help="the game binary (default: build-dev's)")
    parser.add_argument("--seeds", type=parse_seeds, default=parse_seeds("1-20"), help="e.g. 1-20 or 1,5,9")
    parser.add_argument("--levels", type=int, default=30, help="levels asked of each run")
    parser.add_argument("--jobs", type=int, default=MAX_JOBS, help="runs at once (at most %d)" % MAX_JOBS)
    parser.add_argument("--timeout", type=int, default=3600, help="wall seconds one run may take")
    parser.add_argument("--keep", help="folder to keep each seed's report and log in")
    parser.add_argument("--markdown", action="store_true", help="print the tables as Markdown")
    parser.add_argument("--json", help="also write the rows and the summary to this file")
    args = parser.parse_args()
    if not os.path.isfile(args.game):
        parser.error("no game binary at %s" % args.game)
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    jobs = max(1, min(args.jobs, MAX_JOBS))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(run_seed, os.path.abspath(args.game), seed, args.levels, args.keep, args.timeout)
                   for seed in args.seeds]
        rows = [f.result() for f in futures]
    s = summary(rows)
    (print_markdown if args.markdown else print_plain)(rows, s)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump({"rows": rows, "summary": s}, out, indent=1)
    return 1 if any("error" in r for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
