"""Level 2 of world 1."""
from levelkit import *  # noqa: F401,F403


# ---- level 2: wall slides and wall jumps, the dash, darts and crates

def build():
    """Teaches the wall jump (cliffs too high for the air jump), then the dash (pits too wide for
    it, crates that a dash breaks), with darts to pick up and throw at crates and walkers.

    x 0-40: wall slides and wall jumps up a cliff; scroll 1 on a plank above it.
    x 40-80: darts, crates in the way, the first dash pit.
    x 80-128: a taller cliff, scroll 3 on a plank above it; a second dash pit.
    x 128-170: walkers and crates together, the flag.
    """
    W, H = 170, 18
    lv = Level(W, H, "level1")
    lv.rocks(0, 1, 0, H)
    lv.rocks(W - 1, W, 0, H)
    lv.obj("Player", 3.5, 3, "Player")
    sign(lv, 7.5, "Hold towards a wall while falling: slide; jump: wall jump")
    # Cliff 1: 6 high, above the air jump's reach: wall-jump up its face.
    lv.rocks(14, 22, 3, 9)
    skip_walk(lv, 13, 22, "climbed with wall jumps")
    coins(lv, [(16, 9.5), (17, 9.5), (18, 9.5), (19, 9.5)])
    # Scroll 1: on a plank 3 above the cliff's top (off the path): an air jump up from it.
    lv.plank(18, 21, 12)
    scroll(lv, 19.5, 12, 1)
    checkpoint(lv, 35.5)

    # Darts: pick them up, throw them (K) at crates; a crate in the way breaks on a dash too.
    sign(lv, 39.5, "K: throw a dart; Left Shift: dash")
    lv.obj("Darts", 42.5, 3.6, "items/Darts")
    lv.obj("Darts", 43.5, 3.6, "items/Darts")
    crate(lv, 48.5)
    crate(lv, 52.5)
    crate(lv, 52.5, 4)
    # The first dash pit: 8 wide, too wide for the air jump.
    lv.pit(58, 66)
    dead_zones(lv, 58, 66)
    skip_walk(lv, 58, 66, "a dash pit: jump and dash")
    coin_arc(lv, 57.5, 66.5, 4, 1.2, 6)
    checkpoint(lv, 70.5)

    # Cliff 2: 7 high; scroll 3 waits on a pillar on its top (off the path).
    sign(lv, 76.5, "Wall jumps climb any face")
    lv.rocks(80, 92, 3, 10)
    skip_walk(lv, 79, 92, "climbed with wall jumps")
    lv.plank(85, 88, 13)
    scroll(lv, 86.5, 13, 3)
    coins(lv, [(81, 10.5), (82, 10.5), (88, 10.5), (89, 10.5)])
    checkpoint(lv, 95.5)
    walker(lv, 101.5, 2.0, 2.0, 1.2)
    # The second dash pit, with scroll 2 over its middle, high: jump, air jump, then dash.
    lv.pit(108, 116)
    dead_zones(lv, 108, 116)
    skip_walk(lv, 108, 116, "a dash pit: jump and dash")
    scroll(lv, 112, 5.6, 2)
    checkpoint(lv, 121.5)
    # Walkers and crates together.
    crate(lv, 127.5)
    walker(lv, 133.5, 2.0, 2.0, 1.3)
    crate(lv, 138.5)
    crate(lv, 139.5)
    crate(lv, 139.5, 4)
    walker(lv, 146.5, 2.0, 2.0, 1.3)
    coins(lv, [(150, 3.5), (151, 3.5), (152, 3.5)])
    lv.obj("FinishFlag", 160.5, 3, "level/FinishFlag")
    return lv, {}
