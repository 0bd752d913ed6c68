"""Level 9 of world 1."""
from levelkit import *  # noqa: F401,F403


def point(lv, name, x, y, type_="", props=None):
    """An object standing at (x, y) on a shelf that `surface` does not see."""
    lv.obj(name, x, y, type_, props)


# ---- level 9: the climb: wall jumps, lifts and planks upwards, the camera following

def build():
    """A tall, narrow level climbed from the floor to a shelf 63 above it (with 10 of sky over the
    shelf, so a jump there stays in view). Each stage is one way up (a wall climbed with wall jumps,
    a lift, a plank stair, a raft, a chimney), and a fall lands on the stage below, never in a pit:
    the climb costs time, not lives.

    y 3-22: a wall 6 high, two planks, the face of a tower 8 high climbed with wall jumps.
    y 22-34: a lift up beside the second tower (scroll 2 over the lift's top: jump from it).
    y 34-46: a plank, then the tallest face, 9 high.
    y 46-50: a raft back across the level and up to a shelf with a bolt-spitting walker.
    y 50-66: a chimney of two facing walls 3 apart; the top shelf, the flag.
    Scroll 1 waits on the floor under the towers, past a walker (off the path: back down at the
    start); scroll 3 on the chimney's left wall (off the path: left over the top).
    Two spike blocks hang over the way and a flame vent burns on the tallest tower's top.
    """
    W, H = 48, 76
    lv = walled_level(W, H)
    skip_walk(lv, 5, W - 1, "the climb: wall jumps, lifts and planks upwards")

    # The floor: the first wall, and a tunnel under the towers to scroll 1.
    sign(lv, 6.5, "Climb: jump at the wall, then jump again from it", topic="wall_jump")
    lv.rocks(10, 14, 3, 9)
    coins(lv, [(11, 9.5), (12, 9.5), (13, 9.5)])
    lv.plank(15, 19, 11)
    lv.plank(19, 23, 14)
    coins(lv, [(16.5, 11.5), (17.5, 11.5), (20.5, 14.5), (21.5, 14.5)])
    shell_walker(lv, "Walker1", 37.5, attackType=1, moveSpeed=1.5, localLimitLeft=2.5, localLimitRight=2.5)
    scroll(lv, 44.5, 3, 1)

    # The first tower, 7 above the upper plank, climbed up its face; a checkpoint on its top.
    lv.rocks(23, 27, 5, 22)
    checkpoint(lv, 25.0)
    sign(lv, 24.0, "Lifts carry you up: step on and wait", topic="jump")
    # The lift up the second tower's face; scroll 2 hangs over its highest point.
    platform(lv, "Lift1", "level/MovingLift", 28, 21.5, [(0, 0), (0, 12)], speed=2.0, waitTime=1.5)
    scroll(lv, 28, 37, 2)
    coins(lv, [(28, 27), (28, 30)])
    lv.rocks(29, 35, 5, 34)
    checkpoint(lv, 31.5)
    # A spike block over the second tower's top: it shakes as the hero steps off the lift, then sinks.
    lv.obj("SpikeBlock1", 33, 40, "traps/SpikeBlock")

    # A plank, then the tallest face.
    lv.plank(36, 40, 37)
    coins(lv, [(37.5, 37.5), (38.5, 37.5)])
    lv.rocks(40, W - 1, 5, 46)
    checkpoint(lv, 43.5)
    lv.obj("Heart", 41.5, 46.6, "items/Heart")
    lv.obj("FlameVent", 46, 46, "traps/FlameVent")  # on the tallest tower's top, behind the raft

    # A raft resting on the tower's top, back across the level and up to a shelf; it moves only
    # while it is stood on.
    sign_at(lv, 40.8, 46, "Rafts move while you stand on them", "jump")
    platform(lv, "Raft", "level/MovingPlatform", 43.5, 46.25, [(0, 0), (-17, 0), (-17, 3.5)],
             moveWhenPlayer=True, waitTime=0.5)
    coins(lv, [(34, 47), (31, 47)])
    lv.ledge(9, 25, 48, 50)
    point(lv, "Checkpoint", 22.5, 50, "level/Checkpoint")
    point(lv, "Walker2", 16.5, 50, "enemies/Walker",
          {"attackType": 2, "localLimitLeft": 2.0, "localLimitRight": 2.0, "moveSpeed": 1.5})
    lv.obj("SpikeBlock2", 19, 54, "traps/SpikeBlock")  # over the shelf, before the chimney

    # The chimney: two facing walls 3 apart, the right one hanging 3 above the shelf, so the hero
    # walks in under it; leap from one to the other up to the top shelf.
    sign_at(lv, 14.5, 50, "Leap from wall to wall to climb the chimney", "wall_jump")
    lv.ledge(5, 9, 50, 66)
    lv.ledge(12, 14, 53, 66)
    lv.ledge(14, 40, 64, 66)
    lv.obj("Chimney", 1, 46, "camera/ZoomZone", {"orthographicSize": 7.5}, w=38, h=26)
    coins(lv, [(10.5, 56), (10.5, 60), (10.5, 64)])
    scroll(lv, 6.5, 66.5, 3)
    point(lv, "Checkpoint", 18.5, 66, "level/Checkpoint")
    coins(lv, [(24, 66.5), (26, 66.5), (28, 66.5), (30, 66.5)])
    point(lv, "FinishFlag", 36.5, 66, "level/FinishFlag")
    return lv, {}


def sign_at(lv, x, y, text, topic):
    """A tutorial sign on a shelf (see `sign`)."""
    point(lv, "Sign", x, y, "level/InformationSign", {"hint": topic})
