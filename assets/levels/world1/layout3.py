"""Level 3 of world 1."""
from levelkit import *  # noqa: F401,F403


def numbered(lv, kind):
    """Enemies are named in turn (Swordsman1, Swordsman2, ...) so that `--watch` can follow one."""
    return kind + str(1 + sum(o["name"].startswith(kind) for o in lv.objects))


def swordsman(lv, x, left=2.0, right=2.0, **props):
    """A swordsman at the prefab's own pace: walks its patrol, runs at the hero and strikes."""
    lv.obj(numbered(lv, "Swordsman"), x, lv.surface(x), "enemies/Swordsman",
           dict(patrolLimitLeft=left, patrolLimitRight=right, **props))


def archer(lv, x, left=1.0, right=1.0):
    lv.obj(numbered(lv, "Archer"), x, lv.surface(x), "enemies/Archer",
           {"patrolLimitLeft": left, "patrolLimitRight": right})


def grenadier(lv, x, left=1.5, right=1.5):
    lv.obj(numbered(lv, "Grenadier"), x, lv.surface(x), "enemies/Grenadier",
           {"patrolLimitLeft": left, "patrolLimitRight": right})


def heart(lv, x):
    lv.obj("Heart", x, lv.surface(x) + 0.6, "items/Heart")


# ---- level 3: the sword and its combo, archers and grenadiers, spikes, deep water, the key

def build():
    """Teaches the sword (J, pressed again during the stroke for the second one) on swordsmen, then
    the hazards one at a time: spike strips, archers on ledges, pools of deep water, grenadiers; a key
    waits at the top of a plank stair over the path, for the locked gate near the end.

    x 0-58: the sword: crates, a gentle swordsman, then three at full pace; scroll 1 up two planks.
    x 58-116: spike strips 2 and 3 wide, the first archer on a ledge, two pools of deep water
    (scroll 2 high over the second), an archer on a ledge two steps up.
    x 116-200: grenadiers, the plank stair to the key, a pool guarded by an archer.
    x 200-270: everything together: a pool 5 wide, swordsmen either side of spikes, the gate's
    doorway, the last grenadier and archer (scroll 3 on a plank over the archer's ledge), the flag.
    """
    W, H = 270, 20
    lv = walled_level(W, H)

    # The sword: strike the crates, then a swordsman that only strolls and falls to one combo.
    sign(lv, 6.5, "J: sword; press J again for the combo", button=2, topic="sword")
    crate(lv, 10.5)
    crate(lv, 12.5)
    crate(lv, 12.5, 4)
    swordsman(lv, 18.5, 1.5, 1.5, walkSpeed=1.0, runSpeed=1.5, detectPlayerAct=0, health=60)
    # Scroll 1: up a short plank stair over the first rise (off the path).
    lv.plank(20, 23, 6)
    lv.plank(24, 27, 9)
    scroll(lv, 25.5, 9, 1)
    lv.flat(24, 34, 4)
    # The first swordsman at full pace: it runs at the hero and strikes back.
    swordsman(lv, 30.5)
    lv.slope45(34, "down")        # 4 -> 3
    checkpoint(lv, 37.5)
    swordsman(lv, 44.5)
    lv.flat(48, 58, 4)
    swordsman(lv, 54.5, 1.5, 1.5)
    heart(lv, 57.5)
    coins(lv, [(40.5, 3.5), (41.5, 3.5), (42.5, 3.5)])

    # Spikes: two strips on the ground, jumped over.
    lv.slope45(58, "down")        # 4 -> 3
    sign(lv, 60.5, "Spikes hurt: jump over them", topic="jump")
    spikes(lv, 64, 66)
    spikes(lv, 71, 74)
    checkpoint(lv, 76.5)
    # The first archer, on a ledge 2 high: its arrows come in threes; strike them back or jump.
    sign(lv, 78.5, "Archers shoot in threes: strike the arrows back with J, or jump them", topic="sword")
    lv.rocks(81, 87, 3, 5)
    archer(lv, 84.5)
    # Deep water: jumped over, never waded.
    sign(lv, 89.5, "Deep water drowns: jump over it", topic="jump")
    deep_pool(lv, 92, 95)
    coin_arc(lv, 91.5, 95.5, 3, 1.5, 4)
    deep_pool(lv, 100, 104)
    # Scroll 2: high over the second pool: a jump and an air jump from its bank.
    scroll(lv, 102, 6.6, 2)
    # An archer on a higher ledge (two steps up), shooting down at the pool's bank.
    lv.rocks(107, 109, 3, 5)
    lv.rocks(109, 114, 3, 7)
    archer(lv, 112.0)
    checkpoint(lv, 116.5)

    # Grenadiers: their grenades burst where they land; get in close and strike.
    sign(lv, 118.5, "Grenadiers lob grenades: close in and strike", topic="sword")
    grenadier(lv, 125.5)
    spikes(lv, 130, 132)
    lv.rocks(134, 141, 3, 5)
    grenadier(lv, 138.5, 1.0, 1.0)
    checkpoint(lv, 144.5)

    # The key: at the top of a plank stair over the path, past a spike strip on the top plank.
    sign(lv, 146.5, "A key opens the gate ahead: climb for it", topic="key")
    for i, y in enumerate((5, 7, 9, 11)):
        lv.plank(148 + 4 * i, 151 + 4 * i, y)
    lv.plank(164, 175, 13)
    coins(lv, [(149.5, 5.5), (153.5, 7.5), (157.5, 9.5), (161.5, 11.5), (166, 13.5), (171, 13.5)])
    spikes(lv, 168, 169, 13)
    lv.obj("Key", 173.5, 13.8, "items/Key")
    lv.obj("KeyClimb", 146, 3, "camera/ZoomZone", {"orthographicSize": 8.0}, w=32, h=13)
    heart(lv, 181.5)
    checkpoint(lv, 179.5)
    # A pool guarded by an archer on the ledge beyond it.
    deep_pool(lv, 183, 187)
    coin_arc(lv, 182.5, 187.5, 3, 2.5, 5)
    lv.rocks(190, 196, 3, 5)
    archer(lv, 193.5)

    # Everything together.
    deep_pool(lv, 201, 206)       # 5 wide: the air jump
    coin_arc(lv, 200.5, 206.5, 3, 3.0, 5)
    checkpoint(lv, 208.5)
    swordsman(lv, 212.5)
    spikes(lv, 216, 218)
    swordsman(lv, 222.5)
    # The locked gate stands in a doorway: a rock wall from 3 above the ground to the map's top.
    lv.rocks(228, 229, 6, H)
    skip_walk(lv, 228, 229, "the gate's doorway: walked under its lintel")
    lv.obj("LockedGate", 228.5, 3, props={"isLocked": True})
    checkpoint(lv, 233.5)
    grenadier(lv, 241.5)
    lv.rocks(248, 255, 3, 5)
    archer(lv, 252.5)
    # Scroll 3: on a plank 3 over the archer's ledge (off the path).
    lv.plank(250, 254, 8)
    scroll(lv, 252, 8, 3)
    coins(lv, [(258, 3.5), (259, 3.5), (260, 3.5)])
    lv.obj("FinishFlag", 263.5, 3, "level/FinishFlag")
    return lv, {}
