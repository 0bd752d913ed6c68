"""Level 2 of world 1."""
from levelkit import *  # noqa: F401,F403


# ---- level 2: wall slides and wall jumps, the dash, darts and crates

def build():
    """Teaches the wall jump (cliffs too high for the air jump), then the dash (pits too wide for
    the air jump), with darts to pick up and throw at crates and walkers; then tests them together
    and harder: a chimney, a pillar in a pit, crates walling off a tunnel, a dash from a cliff's top.

    x 0-40: wall slides and wall jumps up a cliff; scroll 1 on a plank above it.
    x 40-80: darts, crates in the way, the first dash pit.
    x 80-128: a taller cliff, scroll 3 on a plank above it; a second dash pit.
    x 128-162: walkers and crates together.
    x 162-190: a chimney of two facing walls, climbed by leaping from face to face (or up the
    taller right one); scroll 2 on top of its left wall (off the path, back over the shaft).
    x 190-212: a pit with a pillar standing in it: jump to the pillar's face, climb it, then jump
    and dash across the rest of the pit.
    x 212-242: a low tunnel barred by crates stacked to its roof, broken with darts (one thrown
    standing, one from a jump), a walker between them (a dash or a dart).
    x 242-300: all of it together: a cliff, a dash pit from its top to a ledge with a walker, the
    flag.
    """
    W, H = 300, 20
    lv = walled_level(W, H)
    sign(lv, 7.5, "Hold towards a wall while falling: slide; jump: wall jump", topic="wall_jump")
    # Cliff 1: 6 high, above the air jump's reach: wall-jump up its face.
    lv.rocks(14, 22, 3, 9)
    skip_walk(lv, 13, 22, "climbed with wall jumps")
    coins(lv, [(16, 9.5), (17, 9.5), (18, 9.5), (19, 9.5)])
    # Scroll 1: on a plank 3 above the cliff's top (off the path): an air jump up from it.
    lv.plank(18, 21, 12)
    scroll(lv, 19.5, 12, 1)
    checkpoint(lv, 35.5)

    # Darts: pick them up, throw them (K) at crates (a dash into a crate breaks it too), or jump
    # over the crates here.
    sign(lv, 39.5, "K: throw a dart; Left Shift: dash", topic="dart")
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

    # Cliff 2: 7 high; scroll 3 waits on a plank above its top (off the path).
    sign(lv, 76.5, "Wall jumps climb any face", topic="wall_jump")
    lv.rocks(80, 92, 3, 10)
    skip_walk(lv, 79, 92, "climbed with wall jumps")
    lv.plank(85, 88, 13)
    scroll(lv, 86.5, 13, 3)
    coins(lv, [(81, 10.5), (82, 10.5), (88, 10.5), (89, 10.5)])
    checkpoint(lv, 95.5)
    walker(lv, 101.5, 2.0, 2.0, 1.2)
    # The second dash pit: jump, air jump, then dash.
    lv.pit(108, 116)
    dead_zones(lv, 108, 116)
    skip_walk(lv, 108, 116, "a dash pit: jump and dash")
    coin_arc(lv, 107.5, 116.5, 4, 1.5, 6)
    checkpoint(lv, 121.5)
    # Walkers and crates together.
    crate(lv, 127.5)
    walker(lv, 133.5, 2.0, 2.0, 1.3)
    crate(lv, 138.5)
    crate(lv, 139.5)
    crate(lv, 139.5, 4)
    walker(lv, 146.5, 2.0, 2.0, 1.3)
    coins(lv, [(150, 3.5), (151, 3.5), (152, 3.5)])
    checkpoint(lv, 157.5)

    # The chimney: the left wall hangs from 6 (the hero walks in under it), the right one is a
    # cliff 11 high; leap from face to face, or climb the right one, to get out over its top.
    sign(lv, 162.5, "Between two walls: jump from one to the other", topic="wall_jump")
    lv.rocks(167, 169, 6, 16)
    lv.rocks(172, 179, 3, 14)
    skip_walk(lv, 166, 179, "a chimney climbed with wall jumps")
    coins(lv, [(170.5, 8.5), (170.5, 10.5), (170.5, 12.5)])
    # Scroll 2: on top of the left wall, a jump back over the shaft from the cliff's top.
    scroll(lv, 168, 16, 2)
    lv.obj("ZoomOutChimney", 163, 3, "camera/ZoomZone", {"orthographicSize": 8.0}, w=16, h=15)

    # A pillar standing in a pit: land on its face, climb it, then jump and dash over the rest.
    sign(lv, 185.5, "Climb the pillar, then jump and dash", topic="dash")
    checkpoint(lv, 188.5)
    lv.pit(191, 208)
    lv.rocks(195, 197, 0, 9)
    dead_zones(lv, 191, 195)
    dead_zones(lv, 197, 208)
    skip_walk(lv, 191, 208, "a pillar climbed, then a dash pit")
    coin_arc(lv, 197.5, 207.5, 9, 2.5, 6)
    lv.obj("ZoomOutPillar", 188, 3, "camera/ZoomZone", {"orthographicSize": 7.5}, w=24, h=12)
    lv.flat(208, 254, 5)

    # The tunnel: its roof 2 above the floor, crates stacked up to it, too close to it to jump
    # over: a dart breaks the lower one, a dart thrown from a jump the upper one. Darts before it.
    lv.obj("Darts", 212.5, 5.6, "items/Darts")
    checkpoint(lv, 214.5)
    sign(lv, 217.5, "Crates up to the roof: throw a dart, then jump and throw", topic="dart")
    lv.rocks(221, 240, 7, H)
    skip_walk(lv, 221, 240, "a tunnel walked under its roof")
    crate_wall(lv, 224.5, 5, 2)
    walker(lv, 230.5, 1.5, 1.5, 1.2)
    lv.objects[-1]["y"] = 5  # on the tunnel's floor, not on its roof
    coins(lv, [(228, 5.5), (229, 5.5), (232, 5.5), (233, 5.5)])
    crate_wall(lv, 236.5, 5, 2)
    checkpoint(lv, 243.5)

    # All of it together: a cliff 8 high, from its top a dash pit to a ledge with a walker on it.
    lv.rocks(248, 254, 5, 13)
    skip_walk(lv, 247, 254, "climbed with wall jumps")
    coins(lv, [(250, 13.5), (251, 13.5), (252, 13.5)])
    lv.pit(254, 264)
    dead_zones(lv, 254, 264)
    skip_walk(lv, 254, 264, "a dash pit from the cliff's top")
    coin_arc(lv, 254.5, 264.5, 13, 2.5, 6)
    lv.flat(264, 274, 10)
    walker(lv, 269.5, 1.5, 1.5, 1.3)
    lv.obj("ZoomOutCliff", 244, 5, "camera/ZoomZone", {"orthographicSize": 7.5}, w=30, h=13)
    checkpoint(lv, 266.5)
    hill_down(lv, 274, 10, 8)      # 274-277
    lv.flat(278, W - 1, 8)
    coins(lv, [(282, 8.5), (283, 8.5), (284, 8.5)])
    lv.obj("FinishFlag", 290.5, 8, "level/FinishFlag")
    return lv, {}


def crate_wall(lv, x, y, n):
    """Crates stacked n high at x from height y: a wall to break a way through."""
    for i in range(n):
        crate(lv, x, y + i)
