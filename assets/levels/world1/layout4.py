"""Level 4 of world 1."""
from levelkit import *  # noqa: F401,F403


def bat(lv, x, y, left=3.0, right=3.0):
    """A bat hanging in the air at (x, y), its centre; it patrols left and right of there. Bats and
    bombers are numbered from the start (Bat1, Bat2 ...), so a run can watch one (`--watch Bat2`)."""
    name = "Bat%d" % (1 + sum(o["type"] == "enemies/Bat" for o in lv.objects))
    lv.obj(name, x, y, "enemies/Bat", {"patrolLimitLeft": left, "patrolLimitRight": right})


def bomber(lv, x, left=2.0, right=2.0):
    name = "Bomber%d" % (1 + sum(o["type"] == "enemies/Bomber" for o in lv.objects))
    lv.obj(name, x, lv.surface(x), "enemies/Bomber", {"patrolLimitLeft": left, "patrolLimitRight": right})


def dark_cave(lv, x0, x1, y0, y1):
    """A dark cover over the cave [x0, x1) x [y0, y1): one room, its trigger the object's rectangle
    and its picture stretched to it (a class property), clearing while the hero is inside."""
    w, h = x1 - x0, y1 - y0
    lv.obj("DarkRoom", x0, y0, "level/DarkRoom", {"SpriteRenderer.size": (float(w), float(h))}, w=w, h=h)


# ---- level 4: bats and bombers, a dark cave, a teleport, hidden crates, power-ups

def build():
    """Bats and bombers first, one at a time and then together; then the level's gadgets, each shown
    once beside its sign and then needed: the magnet (coins hung out of reach), a dark cave, a
    teleport through a wall, a bridge of hidden crates, speed boots over wide pits and a god star
    before a spiked gauntlet.

    x 0-46: bats (strike them with J or throw darts); scroll 1 on a plank over the rock ledge.
    x 46-92: bombers, alone and then with a bat over a pit.
    x 92-134: the magnet and its coin trail; the dark cave (scroll 2 on its high shelf).
    x 134-178: the teleport pad through a wall that reaches the sky (the camera looks over it at
    the twin pad first); the hidden crate bridge.
    x 178-222: speed boots and three pits 6 wide; scroll 3 over a plank above the middle one.
    x 222-254: the god star, a spike floor with bats and bombers.
    x 254-286: the deep cave, dark down to its pits, with a bat.
    x 286-322: a bat over a pit, two bats hidden until the hero comes near, a bomber, the flag.
    """
    W, H = 326, 20
    lv = walled_level(W, H)

    # Bats: they hang in the air and swoop down at the hero; two strikes bring one down.
    sign(lv, 6.5, "Bats swoop at you: J strikes, K throws a dart", topic="dart")
    lv.obj("Darts", 9.5, 3.6, "items/Darts")
    lv.obj("Darts", 10.5, 3.6, "items/Darts")
    bat(lv, 19.5, 6.0)
    lv.pit(25, 28)
    dead_zones(lv, 25, 28)
    coin_arc(lv, 24.5, 28.5, 3, 1.5, 4)
    bat(lv, 31.5, 6.5, 2.0, 2.0)
    # A rock ledge 2 high with a bat over it; scroll 1 on a plank above (off the path).
    lv.rocks(34, 40, 3, 5)
    bat(lv, 38.5, 8.0, 2.0, 2.0)
    lv.plank(35, 38, 8)
    scroll(lv, 36.5, 8, 1)
    lv.obj("Heart", 42.5, 3.6, "items/Heart")
    checkpoint(lv, 44.5)

    # Bombers: they run at the hero, blink and blow up; strike them first or jump clear.
    sign(lv, 48.5, "Bombers blink, then blow up: strike first or jump clear", topic="sword")
    bomber(lv, 57.5)
    hill_up(lv, 62, 3, 5)          # 62-65: up to a plateau 2 high
    lv.flat(65, 74, 5)
    bomber(lv, 70.5, 2.0, 2.0)
    coins(lv, [(67, 5.5), (68, 5.5), (69, 5.5)])
    lv.pit(74, 78)                 # a pit 4 wide, a bomber and a bat beyond
    dead_zones(lv, 74, 78)
    lv.flat(78, 84, 5)
    hill_down(lv, 84, 5, 3)        # 84-87
    bomber(lv, 81.5, 1.5, 1.5)
    bat(lv, 80.5, 9.0, 2.5, 2.5)
    checkpoint(lv, 88.5)
    lv.obj("Heart", 91.5, 3.6, "items/Heart")

    # The magnet: its field pulls in coins hung over a pit, out of a jump's reach.
    sign(lv, 93.5, "The magnet pulls in every coin near you", topic="magnet")
    lv.obj("MagnetPowerUp", 96.5, 3.6, "items/MagnetPowerUp")
    lv.pit(101, 106)
    dead_zones(lv, 101, 106)
    coins(lv, [(99 + i, 8.5 + (i % 2) * 0.8) for i in range(10)])
    coins(lv, [(110 + i, 7.5) for i in range(4)])

    # The dark cave: hanging walls and a roof; it is dark until the hero steps in.
    sign(lv, 113.5, "Dark caves light up once you step inside", topic="run")
    lv.rocks(117, 131, 11, 12)     # the roof
    lv.rocks(116, 117, 7, 12)      # the side walls hang from it: the hero walks in under them
    lv.rocks(131, 132, 7, 12)
    skip_walk(lv, 116, 132, "walked under the cave's roof")
    dark_cave(lv, 116, 132, 3, 11)
    # The cave has a tune of its own from its mouth on (once: it stays for the rest of the level).
    lv.obj("CaveMusic", 115, 3, "level/MusicZone", w=1, h=8)
    bat(lv, 122.5, 6.0, 2.0, 2.0)
    lv.flat(125, 128, 4)           # a step, then the high shelf with scroll 2 (off the path)
    lv.plank(127, 130, 7)
    scroll(lv, 128.5, 7, 2)
    checkpoint(lv, 133.5)

    # The teleport: a wall up to the sky; the pad before it sends the hero to its twin beyond.
    sign(lv, 137.5, "Step on a pad: it sends you to its twin", topic="teleport")
    lv.rocks(142, 145, 3, H)
    skip_walk(lv, 140, 148, "teleported through the wall")
    teleport(lv, 140.5, 147.5)
    # The first time the hero comes near, the camera looks over the wall at the twin pad and back.
    lv.obj("LookOverWall", 138.5, 3, "camera/LookPoint",
           {"setCameraLimitMin": False, "setCameraLimitMax": False, "movePlayerToPoint": False})

    # The hidden crate bridge: a pit 10 wide; touching its lip wakes the crates over it.
    sign(lv, 151.5, "Hidden crates wake when you come near", topic="run")
    lv.pit(156, 166)
    dead_zones(lv, 156, 166)
    skip_walk(lv, 156, 166, "a bridge of hidden crates")
    names = []
    for i, x in enumerate(range(156, 166)):
        names.append("HiddenCrate%d" % (i + 1))
        lv.obj(names[-1], x + 0.5, 2, "items/Crate")
    lv.obj("HiddenBridge", 154, 3, "level/HiddenObstacles", {"targetNames": ",".join(names)}, w=1, h=3)
    coins(lv, [(158, 3.5), (161, 3.5), (164, 3.5)])
    checkpoint(lv, 170.5)

    # Speed boots: three pits 6 wide; with the boots a jump and an air jump clear each one
    # (without them a jump and a dash, waiting on each island for the dash to come back).
    sign(lv, 174.5, "Speed boots: run and jump half as far again", topic="speed_boots")
    lv.obj("SpeedBoot", 177.5, 3.6, "items/SpeedBoot")
    x = 182
    for _ in range(3):
        lv.pit(x, x + 6)
        dead_zones(lv, x, x + 6)
        skip_walk(lv, x, x + 6, "a pit for the speed boots (or a dash)")
        coin_arc(lv, x - 0.5, x + 6.5, 3, 2.5, 6)
        x += 6 + 5
    bomber(lv, 201.5, 1.0, 1.0)   # on the second island: the boots carry the hero past its blast
    bat(lv, 207.5, 7.0, 2.0, 2.0)
    # Scroll 3: over a plank in the air above the middle pit, at the top of a booted jump and air
    # jump (a hero who dashes across passes under it).
    lv.plank(195, 197, 6)
    scroll(lv, 196, 6.4, 3)
    lv.obj("ZoomOut", 176, 3, "camera/ZoomZone", {"orthographicSize": 7.5}, w=40, h=12)
    checkpoint(lv, 212.5)

    # The god star: nothing hurts for a while; past it a floor of spikes under bats and bombers.
    sign(lv, 222.5, "A star: nothing can hurt you for a few seconds", topic="god_star")
    lv.obj("GodStar", 225.5, 3.6, "items/GodStar")
    spikes(lv, 228, 244)
    lv.plank(232, 234, 6)          # stepping planks for a hero without the star
    lv.plank(238, 240, 6)
    bat(lv, 233.5, 8.0, 2.0, 2.0)
    bomber(lv, 236.5, 2.0, 2.0)
    bat(lv, 241.5, 7.5, 2.0, 2.0)
    bomber(lv, 246.5, 1.5, 1.5)
    coins(lv, [(250, 3.5), (251, 3.5), (252, 3.5)])
    checkpoint(lv, 253.5)

    # The deep cave: dark down to the bottom of its pits until the hero is inside; two pits and a
    # bat wait in the dark.
    lv.rocks(259, 281, 11, 12)     # the roof
    lv.rocks(258, 259, 7, 12)      # the hanging walls, as in the first cave
    lv.rocks(281, 282, 7, 12)
    skip_walk(lv, 258, 282, "walked under the cave's roof")
    dark_cave(lv, 258, 282, 0, 12)
    lv.pit(264, 267)
    dead_zones(lv, 264, 267)
    lv.pit(273, 276)
    dead_zones(lv, 273, 276)
    coins(lv, [(265.5, 5.5), (274.5, 5.5)])
    bat(lv, 270.5, 6.0, 1.5, 1.5)
    checkpoint(lv, 285.5)

    # All of it once more: a pit under a bat, then two bats that lie hidden until the hero touches
    # their zone, and a last bomber before the flag.
    lv.pit(289, 294)
    dead_zones(lv, 289, 294)
    coin_arc(lv, 288.5, 294.5, 3, 2.0, 5)
    bat(lv, 291.5, 7.5, 2.0, 2.0)
    lv.obj("AmbushBat1", 302.5, 6.0, "enemies/Bat", {"patrolLimitLeft": 2.0, "patrolLimitRight": 2.0})
    lv.obj("AmbushBat2", 305.5, 7.0, "enemies/Bat", {"patrolLimitLeft": 2.0, "patrolLimitRight": 2.0})
    lv.obj("Ambush", 298, 3, "level/HiddenObstacles", {"targetNames": "AmbushBat1, AmbushBat2"}, w=1, h=3)
    bomber(lv, 309.5, 1.5, 1.5)
    lv.obj("FinishFlag", 316.5, 3, "level/FinishFlag")
    return lv, {}
