#!/usr/bin/env python3
"""Plays catalogue levels with the bot, each from a fresh store placed at that level (so the
progress bar gives it its kind: bonus on the third of a block from the second block on, boss on the
fifth), once per seed, and prints a line per run. Exits 1 when a run is lost.

    python3 tools/levels/botcheck.py 11 12 13            # levels by the number the player sees
    python3 tools/levels/botcheck.py 11-20 --seeds 21,5  # a range, chosen seeds
    python3 tools/levels/botcheck.py 1-30 --jobs 8

Needs a release build (build/release/snapline, or --binary) and the sqlite3 command.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESULT = re.compile(r"^autoplay 1: (.*)$", re.M)


def levels(specs):
    out = []
    for s in specs:
        if "-" in s:
            a, b = s.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(s))
    return out


def play(binary, level, seed):
    with tempfile.TemporaryDirectory(prefix="botcheck") as d:
        base = [binary, "--headless", "--data-dir", d]
        subprocess.run(base + ["--quit-after", "1"], capture_output=True, check=True)
        sql = ("update prefs set value=3 where key='_TutorialLevel';"
               "update prefs set value=%d where key='Level';"
               "update prefs set value=%d where key='LevelProgress';" % (level - 1, level))
        subprocess.run(["sqlite3", os.path.join(d, "prefs.db"), sql], check=True)
        run = subprocess.run(base + ["--autoplay", "1", "--seed", str(seed)], capture_output=True, text=True)
        m = RESULT.search(run.stdout)
        line = m.group(1) if m else "no result (exit %d): %s" % (run.returncode, run.stderr.strip()[-300:])
        return level, seed, run.returncode == 0 and m is not None and " won " in line, line


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("levels", nargs="+", help="level numbers (1 is the first normal level) or ranges a-b")
    ap.add_argument("--seeds", default="21,5,77,3,11")
    ap.add_argument("--binary", default=os.path.join(REPO, "build", "release", "snapline"))
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")]
    runs = [(lv, s) for lv in levels(args.levels) for s in seeds]
    lost = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for level, seed, won, line in pool.map(lambda r: play(args.binary, *r), runs):
            lost += not won
            print("Level%02d seed %-3d %s %s" % (level, seed, "ok  " if won else "LOST", line), flush=True)
    print("%d runs, %d lost" % (len(runs), lost))
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
