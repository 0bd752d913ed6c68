#!/usr/bin/env python3
"""The balance figures of a level from its finish script: plays the script headless with a trace
and prints the perfect-run time, the enemies on the map, the damage the run takes and the longest
stretch of play between two checkpoints (the start and the flag count as checkpoints).

    python3 tools/level_balance.py 6 9        # after ./play (or a release build) has built the game

A checkpoint counts as passed in the first frame the hero is within a unit of it (sideways, and
within 3 up or down), as its trigger box reaches.
"""
import csv
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "release", "src", "app", "ridgeline")
ENEMY_TYPES = ("enemies/",)


def map_objects(level):
    names = json.load(open(os.path.join(ROOT, "assets", "resources.json")))
    path = os.path.join(ROOT, "assets", names["LevelMap/Final Level/Level Map %d" % level])
    doc = json.load(open(path))
    h = doc["height"]
    out = []
    for layer in doc["layers"]:
        for o in layer.get("objects", []):
            out.append((o.get("name", ""), o.get("type", ""), o["x"] / 64, h - o["y"] / 64))
    return out


def figures(level):
    script = os.path.join(ROOT, "tests", "levels", "level%d_finish.txt" % level)
    last = max(float(l.split()[0]) for l in open(script) if l.strip() and not l.startswith("#"))
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "t.csv")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
        subprocess.run([GAME, "--headless", "--level", str(level), "--input", script, "--frames",
                        str(int((last + 12) * 60)), "--trace", trace, "--data-dir", os.path.join(tmp, "data")],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        rows = list(csv.DictReader(open(trace)))
    objects = map_objects(level)
    enemies = sum(1 for _, t, _, _ in objects if t.startswith(ENEMY_TYPES))
    start = next(float(r["time"]) for r in rows if r["state"] == "1")
    finish = next((float(r["time"]) for r in rows if r["state"] == "3"), None)
    damage, before = 0, None
    for r in rows:
        hp = float(r["health"])
        if before is not None and hp < before:
            damage += before - hp
        before = hp
    passes = [start]
    for name, t, x, y in objects:
        if t == "level/Checkpoint":
            for r in rows:
                if abs(float(r["x"]) - x) < 1 and abs(float(r["y"]) - y) < 3:
                    passes.append(float(r["time"]))
                    break
    if finish is not None:
        passes.append(finish)
    passes.sort()
    longest = max(b - a for a, b in zip(passes, passes[1:]))
    run = "%.1f s" % (finish - start) if finish is not None else "not finished"
    return run, enemies, damage, longest


def main():
    for level in [int(a) for a in sys.argv[1:]]:
        run, enemies, damage, longest = figures(level)
        print("| %d | %s | %d | %d | %.1f s |" % (level, run, enemies, damage, longest))


if __name__ == "__main__":
    main()
