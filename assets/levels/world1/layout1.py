"""Level 1 of world 1."""
from levelkit import *  # noqa: F401,F403


# ---- level 1: run, jump, air jump, one-way planks, coins, the first checkpoint

def build():
    """Teaches the controls one by one, then mixes them on the way to the flag.

    x 0-48: run and jump (steps 1 and 2 high, a pit 2 wide), the first walkers.
    x 48-92: the air jump (a step 3 high, a pit 5 wide) and the one-way planks.
    x 92-132: islands over pits with walkers between them.
    x 132-200: all of it together: an air-jump climb onto a plateau, a plank bridge, the flag.
    """
    W, H = 200, 16
    lv = walled_level(W, H)
    sign(lv, 6.5, "Left / Right (or A / D): run", topic="run")
    coins(lv, [(9, 3.5), (10, 3.5), (11, 3.5)])

    # A step 1 high, then one 2 high: jump.
    sign(lv, 13.5, "Up or Space: jump", button=1, topic="jump")
    lv.flat(16, 26, 4)
    lv.flat(20, 26, 5)
    coins(lv, [(18, 4.5), (22, 5.5), (23, 5.5)])
    lv.pit(26, 28)                # a pit 2 wide, ground 5 beyond
    dead_zones(lv, 26, 28)
    coin_arc(lv, 25, 29, 5, 1.5, 4)
    lv.flat(28, 36, 5)
    lv.slope45(36, "down")        # 5 -> 4
    lv.flat(37, 40, 4)
    lv.slope45(40, "down")        # 4 -> 3
    # The first walkers: jump over them (or go round them in the air).
    walker(lv, 44.5)
    coins(lv, [(44, 6.5), (45, 6.5)])
    checkpoint(lv, 47.5)

    # The air jump: up a hill, then a pit 5 wide, too wide for one jump.
    sign(lv, 53.5, "Press jump again in the air: air jump", topic="air_jump")
    hill_up(lv, 56, 3, 6)         # 56-61: up to a plateau 3 high
    lv.flat(61, 66, 6)
    coins(lv, [(61, 6.5), (62, 6.5), (63, 6.5)])
    # Scroll 1: above the plateau on a plank, an air jump up from its top (off the main path).
    lv.plank(62, 65, 9)
    scroll(lv, 63.5, 9, 1)
    lv.pit(66, 71)                # a pit 5 wide: the air jump carries the hero across
    dead_zones(lv, 66, 71)
    coin_arc(lv, 65.5, 71.5, 6, 1.0, 5)
    lv.flat(71, 80, 3)

    # One-way planks: jump up through them, stand on them, Down drops through.
    sign(lv, 73.5, "Jump up through planks; Down (or S) drops through", topic="drop")
    lv.plank(76, 79, 5)
    lv.plank(80, 83, 7)
    lv.plank(84, 87, 9)
    lv.plank(88, 91, 11)
    coins(lv, [(77, 5.5), (81, 7.5), (85, 9.5)])
    # Scroll 2: at the top of the plank stair, high over the walkway.
    scroll(lv, 89.5, 11, 2)
    # The camera draws back over the stair so its top (and the scroll) can be seen from below.
    lv.obj("ZoomOut", 76, 3, "camera/ZoomZone", {"orthographicSize": 7.5}, w=16, h=10)
    checkpoint(lv, 92.5)

    # Islands over pits, walkers on the wider ones.
    x = 97
    for pit_w, island in ((3, 6), (3, 8), (4, 5), (3, 9)):
        lv.pit(x, x + pit_w)
        dead_zones(lv, x, x + pit_w)
        coin_arc(lv, x - 0.5, x + pit_w + 0.5, 3, 1.5, 4)
        x += pit_w + island
    walker(lv, 108.5, 1.5, 1.5)
    walker(lv, 130.5, 2.0, 2.0, 1.2)
    checkpoint(lv, 134.5)

    # Everything together: up onto a plateau, over a pit cut through it, down again.
    hill_up(lv, 138, 3, 6)        # 138-143
    lv.flat(143, 147, 6)
    lv.pit(147, 152)              # a pit 5 wide cut through the plateau: an air jump
    dead_zones(lv, 147, 152)
    lv.flat(152, 156, 6)
    hill_down(lv, 156, 6, 3)      # 156-161
    walker(lv, 154.5, 1.5, 1.5, 1.2)
    # Scroll 3: on a plank bridge high over the pit, an air jump up from the plateau.
    lv.plank(146, 152, 9)
    scroll(lv, 149, 9, 3)
    coins(lv, [(147.5, 9.5), (148.5, 9.5), (150.5, 9.5)])
    lv.flat(161, W - 1, 3)
    checkpoint(lv, 166.5)
    walker(lv, 174.5)
    walker(lv, 182.5, 2.0, 2.0, 1.3)
    coins(lv, [(186, 3.5), (187, 3.5), (188, 3.5)])
    lv.obj("FinishFlag", 192.5, 3, "level/FinishFlag")
    return lv, {}
