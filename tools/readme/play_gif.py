#!/usr/bin/env python3
"""Makes the README's animated picture of play (docs/screens/play.gif) from the game's own
frames: a headless run on a fresh store past the tutorial, where the bot plays the first level,
saves a screenshot at every frame of the clip, and ffmpeg turns them into a looping GIF with a
palette made for these frames.

Needs the built game (build/release/snapline) and ffmpeg (Debian package ffmpeg: apt-get install
ffmpeg); it installs nothing itself. The run is seeded, so the same flags give the same picture.

Run from anywhere: python3 tools/readme/play_gif.py [--from 12.6 --seconds 6 ...]
"""

import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Frames are taken a hair before their time, so rounding in the game clock never pushes one to
# the frame after (a headless frame is 1/60 s; a clip of 15 a second takes every fourth).
EARLY = 0.002


def fail(message):
    print("play_gif: " + message, file=sys.stderr)
    sys.exit(2)


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--game", default=os.path.join(ROOT, "build", "release", "snapline"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "screens", "play.gif"))
    p.add_argument("--from", dest="start", type=float, default=12.6, help="game time of the first frame (s)")
    p.add_argument("--seconds", type=float, default=6.0, help="length of the clip (s)")
    p.add_argument("--fps", type=int, default=15, help="frames a second, a divisor of 60")
    p.add_argument("--seed", type=int, default=21)
    p.add_argument("--size", default="540x960", help="the game's screen size; frames are scaled to --width")
    p.add_argument("--width", type=int, default=270, help="width of the GIF in pixels")
    p.add_argument("--set", action="append", default=["_TutorialLevel=3"], metavar="KEY=VALUE",
                   help="a store value set before the run, repeatable; the store starts past the tutorial "
                        "(_TutorialLevel=3) unless one says otherwise")
    a = p.parse_args()
    if a.fps <= 0 or 60 % a.fps:
        fail("--fps %d: expected a divisor of 60 (the headless frame rate), such as 10, 12, 15 or 20" % a.fps)
    if a.start < 0 or a.seconds <= 0:
        fail("--from must be 0 or more and --seconds more than 0")
    if a.width < 16:
        fail("--width %d: expected 16 pixels or more" % a.width)
    return a


def check_tools(game):
    if not os.access(game, os.X_OK):
        fail("no game at %s: build it first (cmake --build --preset release)" % game)
    if shutil.which("ffmpeg") is None:
        fail("ffmpeg is missing: install the Debian package ffmpeg (apt-get install ffmpeg)")


# The store keeps numbers as numbers: "3" goes in as the integer 3, as the sqlite3 shell writes it.
def typed(value):
    for kind in (int, float):
        try:
            return kind(value)
        except ValueError:
            pass
    return value


def prepare_store(game, data_dir, settings):
    subprocess.run([game, "--headless", "--data-dir", data_dir, "--quit-after", "1"], check=True)
    db = sqlite3.connect(os.path.join(data_dir, "prefs.db"))
    with db:
        for item in settings:
            key, sep, value = item.partition("=")
            if not sep or not key:
                fail("--set %r: expected KEY=VALUE, such as Level=7" % item)
            if db.execute("update prefs set value=? where key=?", (typed(value), key)).rowcount == 0:
                fail("--set %s: the fresh store has no key %r" % (item, key))
    db.close()


def take_frames(a, data_dir, frame_dir):
    count = round(a.seconds * a.fps)
    shots = []
    for i in range(count):
        t = max(0.0, a.start + i / a.fps - EARLY)
        shots += ["--screenshot", "%.4f:%s" % (t, os.path.join(frame_dir, "%04d.png" % i))]
    run = subprocess.run([a.game, "--headless", "--data-dir", data_dir, "--size", a.size, "--seed", str(a.seed),
                          "--autoplay", "1", "--quit-after", "%.3f" % (a.start + a.seconds + 1)] + shots)
    # Status 1 is a level the bot lost, which still makes a picture; anything else is a fault.
    if run.returncode not in (0, 1):
        fail("the game ended with status %d" % run.returncode)
    missing = [i for i in range(count) if not os.path.exists(os.path.join(frame_dir, "%04d.png" % i))]
    if missing:
        fail("%d of %d frames were not written (first: frame %d)" % (len(missing), count, missing[0]))
    return count


def encode(a, frame_dir):
    # One palette for the whole clip, weighted to what moves; Bayer dithering keeps flat colours
    # flat, so the file stays small.
    graph = ("scale=%d:-2:flags=lanczos,split[a][b];[a]palettegen=max_colors=128:stats_mode=diff[p];"
             "[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle" % a.width)
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-framerate", str(a.fps), "-i",
                    os.path.join(frame_dir, "%04d.png"), "-vf", graph, "-loop", "0", a.out], check=True)


def main():
    a = parse_args()
    check_tools(a.game)
    with tempfile.TemporaryDirectory(prefix="snapline-gif-") as tmp:
        data_dir, frame_dir = os.path.join(tmp, "data"), os.path.join(tmp, "frames")
        os.makedirs(frame_dir)
        prepare_store(a.game, data_dir, a.set)
        count = take_frames(a, data_dir, frame_dir)
        encode(a, frame_dir)
    print("play_gif: %s, %d frames at %d a second, %d KB" % (a.out, count, a.fps, os.path.getsize(a.out) // 1024))


if __name__ == "__main__":
    main()
