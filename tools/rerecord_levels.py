#!/usr/bin/env python3
"""Plays every level's recorded scripts and records again, with the level solver, each one that no
longer does its job: a finish script must reach the finish without a death, a scrolls script must
take all three scrolls without a death (a new one also finishes). Run it after a change to the physics, the enemies or a map, when the
level tests fail on a script rather than on the game:

    python3 tools/rerecord_levels.py                 # every level with scripts in tests/levels/
    python3 tools/rerecord_levels.py --only 2 4      # those levels only
    python3 tools/rerecord_levels.py --dry-run       # say what fails, change nothing

It lists what it changed; the new scripts are ordinary input scripts, so review them as any other
change (`git diff tests/levels/`) and run ./test. A script the solver cannot replace within the
budget is left as it was and listed, with how far the search got.

Options: --game PATH (default build/release/src/app/ridgeline, built first by ./play),
--scripts DIR (default tests/levels), --budget S (seconds per search, default 600),
--memory MB (default 2048). The game finds its assets through RIDGELINE_ASSETS, as always.
"""
import argparse
import csv
import glob
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


def frames_for(script):
    """The frames a script needs: its last event and a margin, as the level tests count them."""
    last = 0.0
    with open(script) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                last = max(last, float(line.split()[0]))
    return int((last + 12) * 60)


def replay(game, level, script, work):
    """Plays the script; returns (finished, died, scrolls taken)."""
    trace = os.path.join(work, "trace.csv")
    subprocess.run([game, "--headless", "--mute", "--level", str(level), "--input", script, "--frames",
                    str(frames_for(script)), "--trace", trace, "--data-dir", os.path.join(work, "data")],
                   env=ENV, capture_output=True, check=False)
    if not os.path.exists(trace):
        return False, True, 0
    rows = list(csv.DictReader(open(trace)))
    if not rows:
        return False, True, 0
    died = any(r["dead"] == "1" for r in rows) or any(
        int(b["lives"]) < int(a["lives"]) for a, b in zip(rows, rows[1:]))
    return rows[-1]["state"] == "3", died, int(float(rows[-1].get("scrolls") or 0))


def solve(game, level, goal, out, budget, memory, work):
    p = subprocess.run([game, "--solve", "--level", str(level), "--solve-goal", goal, "--record", out,
                        "--solve-budget", str(budget), "--solve-memory", str(memory),
                        "--data-dir", os.path.join(work, "solve-data")],
                       env=ENV, capture_output=True, text=True, check=False)
    said = [l for l in p.stdout.splitlines() if l.startswith(("finishable", "not finished", "search:"))]
    return p.returncode == 0, "; ".join(said)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/src/app/ridgeline"))
    ap.add_argument("--scripts", default=os.path.join(ROOT, "tests/levels"))
    ap.add_argument("--only", type=int, nargs="*")
    ap.add_argument("--budget", type=float, default=600)
    ap.add_argument("--memory", type=float, default=2048)
    ap.add_argument("--dry-run", action="store_true")
    a = ap.parse_args()
    if not os.access(a.game, os.X_OK):
        sys.exit(f"no game at {a.game}: build it first (./play --help builds it), or pass --game")

    scripts = []
    for path in sorted(glob.glob(os.path.join(a.scripts, "level*_*.txt"))):
        m = re.match(r"level(\d+)_(finish|scrolls)\.txt$", os.path.basename(path))
        if m and (not a.only or int(m.group(1)) in a.only):
            scripts.append((int(m.group(1)), m.group(2), path))
    if not scripts:
        sys.exit(f"no level scripts in {a.scripts}")

    changed, kept, failed = [], [], []
    with tempfile.TemporaryDirectory(prefix="rerecord-") as work:
        for level, kind, path in scripts:
            finished, died, scrolls = replay(a.game, level, path, work)
            # As the level tests judge them: the finish script reaches the finish, the scrolls script
            # takes the three scrolls; neither dies.
            ok = not died and (finished if kind == "finish" else scrolls >= 3)
            name = os.path.relpath(path, ROOT)
            if ok:
                kept.append(name)
                print(f"{name}: still plays through")
                continue
            why = "dies" if died else "does not finish" if kind == "finish" else f"takes {scrolls} of 3 scrolls"
            print(f"{name}: {why}", end="")
            if a.dry_run:
                print()
                failed.append(name)
                continue
            print(", solving again ...", flush=True)
            out = os.path.join(work, os.path.basename(path))
            found, said = solve(a.game, level, kind, out, a.budget, a.memory, work)
            if found:
                with open(out) as f:
                    body = [l for l in f if not l.startswith("#")]
                with open(path, "w") as f:
                    f.write(f"# Level {level}'s {kind} script, found by tools/rerecord_levels.py (ridgeline --solve).\n")
                    f.writelines(body)
                changed.append(f"{name} ({said})")
            else:
                failed.append(f"{name} ({said})")
    print("\nchanged:" if changed else "\nchanged: none")
    for c in changed:
        print("  " + c)
    if failed:
        print("still failing:" if not a.dry_run else "failing:")
        for f in failed:
            print("  " + f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
