"""Level 6 of world 1."""
from levelkit import *  # noqa: F401,F403

PLANK = "level/MovingPlatform"
LIFT = "level/MovingLift"


def ride_pit(lv, x0, x1, why="crossed on moving platforms"):
    """A pit open to the bottom, crossed on platforms: dead zones, and the walk check passes over it."""
    lv.pit(x0, x1)
    dead_zones(lv, x0, x1)
    skip_walk(lv, x0, x1, why)


# ---- level 6: moving platforms over pits, with the shell walker

def build():
    """Teaches the moving platforms one kind at a time over pits too wide to jump, with shell
    walkers on the banks between them, then mixes them.

    x 0-36: a ferry over a pit 14 wide: wait for it, step on, step off at the far bank.
    x 36-66: the first shell walker on flat ground; a raft that moves only while it is stood on.
    x 66-100: a relay of two ferries; a bolt-spitting walker on a ledge.
    x 100-130: a looping ride up to high ground (scroll 1 on its top leg, off the path); a biting
               walker on the high ground, then down.
    x 130-176: a bridge that crosses once when stepped on; a raft that rides over a pit and up to
               a ledge (scroll 2 over its way: jump from the raft, it waits while nobody stands on it).
    x 176-240: a walker calling pups on the ledge, a last pit with a shuttle and a loop out of step,
               scroll 3 on a plank stair off the path, the flag.
    """
    W, H = 240, 18
    lv = walled_level(W, H)

    # The ferry: a plank shuttling between the banks of a pit too wide to jump.
    sign(lv, 8.5, "Platforms move: wait for one, step on and ride it", topic="jump")
    coins(lv, [(12, 3.5), (13, 3.5), (14, 3.5)])
    ride_pit(lv, 20, 34)
    platform(lv, "Ferry", PLANK, 21.5, 2.75, [(0, 0), (11, 0)], waitTime=1.5)
    coins(lv, [(25, 4), (27, 4), (29, 4)])
    checkpoint(lv, 36.5)

    # The first shell walker, alone on flat ground: strike it or throw darts.
    sign(lv, 39.5, "Shell walkers patrol their ground: strike them (J) or throw darts (K)", topic="sword")
    shell_walker(lv, "Walker1", 46.5, localLimitLeft=2.5, localLimitRight=2.5, moveSpeed=1.5)
    lv.obj("Darts", 42.5, 3.6, "items/Darts")
    # A raft that stands until the hero is on it.
    ride_pit(lv, 52, 64)
    platform(lv, "Raft", PLANK, 53.5, 2.75, [(0, 0), (9, 0)], moveWhenPlayer=True, waitTime=0.5)
    coins(lv, [(57, 4), (59, 4)])
    checkpoint(lv, 66.5)

    # A relay: two ferries, the second out of step with the first, meeting in the middle.
    ride_pit(lv, 70, 86)
    platform(lv, "RelayA", PLANK, 71.5, 2.75, [(0, 0), (5, 0)], speed=2.0, waitTime=1.0)
    platform(lv, "RelayB", PLANK, 79.5, 2.75, [(0, 0), (5, 0)], speed=2.0, waitTime=1.0, delayStart=3.5)
    # A walker spitting bolts from a ledge 2 high beyond it.
    lv.rocks(90, 97, 3, 5)
    shell_walker(lv, "Walker2", 94.5, attackType=2, localLimitLeft=1.5, localLimitRight=1.5, faceLeft=True)
    checkpoint(lv, 100.5)

    # The looping ride: round a rectangle, along the bottom, up 4 to the high ground's lip, back
    # along the top and down. Scroll 1 floats over the far end of its top leg: ride it round.
    sign(lv, 101.5, "This one goes round: step off at the top", topic="jump")
    ride_pit(lv, 105, 116)
    lv.flat(116, 130, 7)
    platform(lv, "Loop", PLANK, 106.5, 2.75, [(0, 0), (8, 0), (8, 4), (0, 4)], cyclic=True, speed=3.0,
             waitTime=0.5)
    scroll(lv, 106.5, 7.6, 1)
    coins(lv, [(109, 4), (111, 4), (113, 4)])
    checkpoint(lv, 119.5)
    shell_walker(lv, "Walker3", 125.5, attackType=1, localLimitLeft=2.0, localLimitRight=2.0, moveSpeed=1.5)
    heart_at(lv, 128.5)

    # A bridge that crosses once when stepped on and stays on the far side.
    ride_pit(lv, 134, 148)
    platform(lv, "Bridge", PLANK, 135.5, 2.75, [(0, 0), (11, 0)], moveWhenPlayer=True, isLoop=False)
    coins(lv, [(139, 4), (141, 4), (143, 4)])
    checkpoint(lv, 150.5)

    # A raft over a pit and up to a ledge 8 high; scroll 2 hangs over the pit, above its way:
    # jump up from the raft (it waits while nobody stands on it) and land on it again.
    ride_pit(lv, 156, 173, "ridden over on a raft, then up to the ledge")
    lv.rocks(173, 192, 0, 8)
    platform(lv, "Climber", PLANK, 157.5, 2.75, [(0, 0), (14, 0), (14, 5)], moveWhenPlayer=True,
             waitTime=0.5)
    scroll(lv, 165, 7.4, 2)
    coins(lv, [(169, 6), (169, 7), (169, 8)])
    checkpoint(lv, 176.5)
    # A walker calling pups on the ledge.
    shell_walker(lv, "Walker4", 186.5, attackType=5, maxSpawnActive=2, faceLeft=True, moveSpeed=1.0,
                 localLimitLeft=1.5, localLimitRight=1.5)
    lv.obj("Darts", 179.5, 8.6, "items/Darts")

    # Everything together: a pit crossed on a shuttle, then a loop running out of step with it.
    ride_pit(lv, 196, 218)
    platform(lv, "Shuttle", PLANK, 197.5, 2.75, [(0, 0), (8, 0)], speed=2.5, waitTime=1.0)
    platform(lv, "Round", PLANK, 208.5, 4.75, [(0, 0), (7, 0), (7, -2), (0, -2)], cyclic=True,
             speed=2.5, waitTime=0.4, delayStart=1.0)
    lv.obj("LastPit", 192, 0, "camera/ZoomZone", {"orthographicSize": 7.0}, w=30, h=18)
    checkpoint(lv, 220.5)
    # Scroll 3: up a plank stair off the path.
    lv.plank(222, 225, 6)
    lv.plank(226, 229, 9)
    scroll(lv, 227.5, 9, 3)
    coins(lv, [(223.5, 6.5), (227.5, 9.5)])
    lv.obj("FinishFlag", 234.5, 3, "level/FinishFlag")
    return lv, {}


def heart_at(lv, x):
    lv.obj("Heart", x, lv.surface(x) + 0.6, "items/Heart")
