"""Level 5 of world 1."""
from levelkit import *  # noqa: F401,F403


# ---- level 5: the runner: the hero runs on its own, the player jumps, climbs and dashes

def build():
    """A runner level (map property controllerType RUNNER): the hero runs right from the start and
    after every respawn; the player only jumps, air-jumps, wall-jumps and dashes. Each stretch
    teaches one move at an easy beat, then asks for it quicker or mixed with the others. Coins
    show where to jump; the scrolls lie on harder lines just off the plain way.

    x 0-52: single jumps: small pits, a step, a pit after the step.
    x 52-92: the air jump (a pit 5 wide), then a pit crossed on planks.
    x 92-148: walls met at a run: slide, wall-jump up; scroll 1 high over the tall one.
    x 148-196: dash pits (jump, then dash at the top); scroll 2 high over the second.
    x 196-236: slow walkers to jump over (or dash through), a pit, a step.
    x 236-276: a long pit with a low road of planks and a high road above it (scroll 3).
    x 276-384: everything at a quicker beat: a wall into a dash pit, a row of pits, two walls,
               a walker, the last dash, the flag.
    """
    W, H = 384, 22
    lv = walled_level(W, H)
    lv.properties["controllerType"] = "RUNNER"
    sign(lv, 6.5, "The hero runs on its own: Up, Space or the jump button jumps", topic="jump")
    coins(lv, [(9, 3.5), (10, 3.5), (11, 3.5), (12, 3.5)])

    # Single jumps: pits 2 and 3 wide, a step 2 high, a pit soon after it.
    gap(lv, 16, 18)
    coins(lv, [(21, 3.5), (22, 3.5)])
    gap(lv, 25, 28)
    checkpoint(lv, 29.5)
    lv.rocks(33, 41, 3, 5)
    coins(lv, [(34.5, 5.5), (35.5, 5.5), (36.5, 5.5), (37.5, 5.5), (38.5, 5.5)])
    gap(lv, 46, 49)

    # The air jump: a pit 5 wide; then a pit 14 wide crossed on two planks.
    sign(lv, 55.5, "Jump again in the air to go further", topic="air_jump")
    lv.pit(59, 64)
    dead_zones(lv, 59, 64)
    coin_arc(lv, 58, 65, 3, 3.0, 7)
    checkpoint(lv, 66.5)
    lv.pit(70, 84)
    dead_zones(lv, 70, 84)
    skip_walk(lv, 70, 84, "crossed on planks")
    lv.plank(73, 77, 5)
    lv.plank(79, 82, 6)
    coins(lv, [(74.5, 5.5), (75.5, 5.5), (80, 6.5), (81, 6.5)])
    checkpoint(lv, 90.5)

    # Walls: running into a wall the hero presses against it; a jump from the slide climbs.
    sign(lv, 95.5, "Jump at a wall, then jump again from it: the hero climbs", topic="wall_jump")
    lv.rocks(104, 110, 3, 8)      # 5 high: above the air jump's reach
    skip_walk(lv, 103, 110, "climbed with wall jumps")
    coins(lv, [(105.5, 8.5), (106.5, 8.5), (107.5, 8.5)])
    checkpoint(lv, 113.5)
    # The tall wall, 8 high; scroll 1 floats high over its top: jump and air-jump up there.
    lv.rocks(118, 127, 3, 11)
    skip_walk(lv, 117, 127, "climbed with wall jumps")
    coins(lv, [(119.5, 11.5), (120.5, 11.5), (121.5, 11.5)])
    scroll(lv, 124, 15.3, 1)
    coins(lv, [(122.5, 13.5), (123.2, 14.7)])  # the way up to it
    lv.obj("TallWall", 100, 3, "camera/ZoomZone", {"orthographicSize": 7.5}, w=30, h=14)
    gap(lv, 135, 138)

    # The dash: jump, then dash at the top of the jump across pits too wide for the air jump.
    checkpoint(lv, 148.5)
    sign(lv, 151.5, "Left Shift or the dash button: dash; jump first, dash at the top", button=3, topic="dash")
    dash_pit(lv, 160, 168)
    coin_arc(lv, 159, 169, 3, 1.5, 6)
    # The dash needs 3 s to recharge: the second pit comes far enough on for it. Scroll 2 floats
    # high over its middle: jump, air jump, then dash.
    checkpoint(lv, 171.5)
    coins(lv, [(x, 3.5) for x in range(173, 179)])
    dash_pit(lv, 182, 191)
    coins(lv, [(184, 6.4), (185.5, 6.4)])
    scroll(lv, 186.5, 7.4, 2)
    checkpoint(lv, 195.5)

    # Slow walkers come the other way: jump over them, or dash through them.
    walker(lv, 203.5, 1.0, 1.0, 1.0)
    gap(lv, 210, 213)
    walker(lv, 219.5, 1.0, 1.0, 1.2)
    lv.rocks(223, 232, 3, 5)
    walker(lv, 228.5, 1.0, 1.0, 1.2)
    checkpoint(lv, 234.5)

    # The long pit, from the top of a step: a plain jump takes the low road of planks, a jump and
    # an air jump the high road above it (scroll 3 waits on its last plank), which ends over the
    # low road's last plank.
    lv.rocks(238, 243, 3, 5)
    lv.pit(243, 272)
    dead_zones(lv, 243, 272)
    skip_walk(lv, 243, 272, "crossed on planks")
    for x0 in (245, 252, 259, 266):
        lv.plank(x0, x0 + 4, 4)
        coins(lv, [(x0 + 1.5, 4.5), (x0 + 2.5, 4.5)])
    for x0 in (246, 253, 260):
        lv.plank(x0, x0 + 4, 8)
        coins(lv, [(x0 + 1, 8.5), (x0 + 2, 8.5)])
    scroll(lv, 262, 8, 3)
    lv.obj("TwoRoads", 236, 0, "camera/ZoomZone", {"orthographicSize": 7.5}, w=40, h=16)
    checkpoint(lv, 276.5)

    # Everything quicker: a wall straight into a dash pit.
    lv.rocks(286, 292, 3, 9)
    skip_walk(lv, 285, 302, "climbed, then dashed over")
    lv.pit(292, 301)
    dead_zones(lv, 292, 301)
    coins(lv, [(287.5, 9.5), (288.5, 9.5), (289.5, 9.5)])
    coins(lv, [(294.5, 12.4), (296, 12.4), (297.5, 12.4)])  # along the dash
    lv.obj("WallIntoDash", 282, 3, "camera/ZoomZone", {"orthographicSize": 8.5}, w=22, h=14)
    checkpoint(lv, 304.5)
    # A row of pits at a quick beat.
    for x0 in (308, 314, 320):
        gap(lv, x0, x0 + 3)
    checkpoint(lv, 325.5)
    # Two walls in a row, the second taller.
    lv.rocks(330, 334, 3, 8)
    lv.rocks(338, 344, 3, 11)
    skip_walk(lv, 329, 344, "climbed with wall jumps")
    checkpoint(lv, 348.5)
    walker(lv, 354.5, 1.0, 1.0, 1.3)
    dash_pit(lv, 360, 369)
    coins(lv, [(362, 6.4), (363.5, 6.4), (365, 6.4)])
    coins(lv, [(372, 3.5), (373, 3.5), (374, 3.5)])
    lv.obj("FinishFlag", 376.5, 3, "level/FinishFlag")
    return lv, {}


def gap(lv, x0, x1):
    """A pit for one jump, with its dead zones and coins along the jump."""
    lv.pit(x0, x1)
    dead_zones(lv, x0, x1)
    coin_arc(lv, x0 - 1, x1 + 1, lv.ground[x0 - 1], 2.0, 4)


def dash_pit(lv, x0, x1):
    """A pit too wide for the air jump: jump, then dash."""
    lv.pit(x0, x1)
    dead_zones(lv, x0, x1)
    skip_walk(lv, x0, x1, "a dash pit: jump and dash")
