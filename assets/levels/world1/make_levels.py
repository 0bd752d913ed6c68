#!/usr/bin/env python3
"""Builds the world 1 maps (levelN.tmj beside this script) from the layouts below.

The layouts are kept as code so that a change (a pit one tile wider, a walker moved) is one line and
the map is rebuilt exactly, with every tile edge and every slope family placed by the same rules
the terrain tileset documents (docs/levels.md). The maps stay ordinary Tiled maps: open them in the
editor to look, try ideas with `--map levels/world1/levelN.tmj --reload`, then carry the change
back here and rebuild:

    python3 assets/levels/world1/make_levels.py

World units: x to the right, y up from the map's bottom edge, 1 tile = 1 unit.

Objects whose game type is not made yet are written without a type (the game skips them) and with
a name that says what goes there; `PENDING` lists them.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TILE = 64

# Tile ids of assets/levels/tiles/terrain.tsj (firstgid 1).
T = dict(top=0, fill=1, top_left=2, top_right=3, fill_left=4, fill_right=5,
         s45_up_1=16, s45_up_2=17, s45_down_1=18, s45_down_2=19,
         oneway=30, block=31, rock=32)

# Objects placed by name whose type (prefab) is not made yet: name -> the type it will take. They
# are written untyped (the game skips them) until their prefab exists.
PENDING = {}


class Level:
    def __init__(self, width, height, music, base=3):
        self.w, self.h, self.music = width, height, music
        self.ground = [base] * width  # surface height of the ground per column (0: a pit)
        self.rock = [(0, 0)] * width  # (from, to): rock tiles in [from, to) per column
        self.slope = {}               # column -> "up" / "down" (45°, rises or falls 1 over it)
        self.planks = []              # (x0, x1, y): one-way planks over [x0, x1) with their top at y
        self.blocks = []              # (x, y): bump blocks, top at y
        self.objects = []

    # ---- terrain
    def flat(self, x0, x1, h):
        for x in range(x0, x1):
            self.ground[x] = h

    def pit(self, x0, x1):
        self.flat(x0, x1, 0)

    def slope45(self, x, direction):
        """A 45° slope in column x, from the ground left of it up or down by 1."""
        self.slope[x] = direction
        self.ground[x] = self.ground[x - 1]

    def rocks(self, x0, x1, y0, y1):
        for x in range(x0, x1):
            self.rock[x] = (y0, y1)

    def plank(self, x0, x1, y):
        self.planks.append((x0, x1, y))

    # ---- objects (x, y: world units; a point stands at its feet)
    def obj(self, name, x, y, type_="", props=None, w=0, h=0):
        self.objects.append(dict(name=name, x=x, y=y, type=type_, props=props or {}, w=w, h=h))

    def surface(self, x):
        """The top of the ground or rock at column x (for standing objects on)."""
        g = self.ground[int(x)]
        r0, r1 = self.rock[int(x)]
        return max(g, r1 if r1 > r0 else 0)

    # ---- output
    def tiles(self):
        grid = [[-1] * self.w for _ in range(self.h)]

        def put(x, y, tile):  # y: the tile's bottom, world units
            row = self.h - 1 - y
            if 0 <= row < self.h and 0 <= x < self.w:
                grid[row][x] = tile

        for x in range(self.w):
            g = self.ground[x]
            if g <= 0:
                continue
            if x in self.slope:
                # The slope family: the surface tile in the upper row, the grass band below it.
                up = self.slope[x] == "up"
                lower = g if up else g - 1
                put(x, lower, T["s45_up_2"] if up else T["s45_down_2"])
                put(x, lower - 1, T["s45_up_1"] if up else T["s45_down_1"])
                for y in range(lower - 1):
                    put(x, y, T["fill"])
                continue
            left = self.ground[x - 1] if x > 0 else self.h
            right = self.ground[x + 1] if x + 1 < self.w else self.h
            # A slope next to this column meets it at its own height.
            if x - 1 in self.slope:
                left = g
            if x + 1 in self.slope:
                right = g
            for y in range(g):
                top = y == g - 1
                open_left, open_right = y >= left, y >= right
                if top:
                    tile = T["top_left"] if open_left else T["top_right"] if open_right else T["top"]
                else:
                    tile = T["fill_left"] if open_left else T["fill_right"] if open_right else T["fill"]
                put(x, y, tile)
        for x in range(self.w):
            r0, r1 = self.rock[x]
            for y in range(r0, r1):
                put(x, y, T["rock"])
        for x0, x1, y in self.planks:
            for x in range(x0, x1):
                put(x, y - 1, T["oneway"])
        for x, y in self.blocks:
            put(x, y - 1, T["block"])
        return [t + 1 if t >= 0 else 0 for row in grid for t in row]

    def to_json(self, camera=None):
        camera = camera or {}
        objects = []
        for i, o in enumerate(self.objects, start=1):
            props = []
            for k, v in sorted(o["props"].items()):
                kind = "bool" if isinstance(v, bool) else "int" if isinstance(v, int) else \
                    "float" if isinstance(v, float) else "string"
                props.append(dict(name=k, type=kind, value=v))
            rect = o["w"] > 0 and o["h"] > 0
            entry = dict(height=o["h"] * TILE if rect else 0, id=i, name=o["name"],
                         rotation=0, type=o["type"], visible=True,
                         width=o["w"] * TILE if rect else 0,
                         x=o["x"] * TILE,
                         y=(self.h - o["y"] - (o["h"] if rect else 0)) * TILE)
            if not rect:
                entry["point"] = True
            if props:
                entry["properties"] = props
            objects.append(dict(sorted(entry.items())))
        props = [
            dict(name="cameraMaxX", type="float", value=float(camera.get("maxX", self.w))),
            dict(name="cameraMaxY", type="float", value=float(camera.get("maxY", self.h))),
            dict(name="cameraMinX", type="float", value=float(camera.get("minX", 0))),
            dict(name="cameraMinY", type="float", value=float(camera.get("minY", 0))),
            dict(name="music", type="string", value=self.music),
        ]
        return {
            "compressionlevel": -1, "height": self.h, "infinite": False,
            "layers": [
                {"data": self.tiles(), "height": self.h, "id": 1, "name": "Ground", "opacity": 1,
                 "type": "tilelayer", "visible": True, "width": self.w, "x": 0, "y": 0},
                {"draworder": "topdown", "id": 2, "name": "Objects", "objects": objects, "opacity": 1,
                 "type": "objectgroup", "visible": True, "x": 0, "y": 0},
            ],
            "nextlayerid": 3, "nextobjectid": len(objects) + 1, "orientation": "orthogonal",
            "properties": props, "renderorder": "right-down", "tiledversion": "1.8.2",
            "tileheight": TILE, "tilesets": [{"firstgid": 1, "source": "../tiles/terrain.tsj"}],
            "tilewidth": TILE, "type": "map", "version": "1.8", "width": self.w,
        }


# ---- helpers shared by the layouts

def dead_zones(lv, x0, x1):
    """Dead zones across the bottom of a pit over [x0, x1) (each one is 3 wide)."""
    x = x0
    while x < x1:
        lv.obj("DeadZone", min(x, x1 - 3), 0, "level/DeadZone")
        x += 3


def hill_up(lv, x, h0, h1):
    """45° slopes from height h0 up to h1 over columns x .. x + 2 (h1 - h0), flat between them."""
    for i in range(h1 - h0):
        c = x + 2 * i
        lv.ground[c] = h0 + i
        lv.slope[c] = "up"
        lv.ground[c + 1] = h0 + i + 1


def hill_down(lv, x, h0, h1):
    """45° slopes from height h0 down to h1 over columns x .. x + 2 (h0 - h1), flat between them."""
    for i in range(h0 - h1):
        c = x + 2 * i
        lv.ground[c] = h0 - i
        lv.slope[c] = "down"
        lv.ground[c + 1] = h0 - i - 1


def coins(lv, points):
    """Coins at their centres (y is the height of the coin's centre)."""
    for x, y in points:
        lv.obj("Coin", x, y + 0.1, "items/Coin")


def coin_arc(lv, x0, x1, y, rise=2.0, n=5):
    """Coins along a jump's arc from x0 to x1, `rise` above y at the middle."""
    pts = []
    for i in range(n):
        t = i / (n - 1)
        pts.append((round(x0 + (x1 - x0) * t, 2), round(y + 0.5 + rise * 4 * t * (1 - t), 2)))
    coins(lv, pts)


def sign(lv, x, text, button=0):
    """A tutorial sign; `text` says what its hint shows (the hint is drawn for the controls in use).
    `button` keeps that touch button hidden until the sign is reached (1 jump, 2 weapons, 3 dash)."""
    lv.obj("Sign", x, lv.surface(x), "level/InformationSign", {"activeButton": button} if button else {})


def scroll(lv, x, y, slot):
    """Scroll `slot` (1 to 3) floating just above the surface at height y."""
    lv.obj("Scroll", x, y + 0.6, "items/Scroll", {"ID": slot})


def walker(lv, x, left=2.0, right=2.0, speed=1.0):
    """A slow walker: a swordsman that only strolls, slowly, even when it sees the hero."""
    lv.obj("SlowWalker", x, lv.surface(x), "enemies/Swordsman",
           {"walkSpeed": speed, "runSpeed": speed * 1.5, "detectPlayerAct": 0, "health": 30,
            "patrolLimitLeft": left, "patrolLimitRight": right})


def checkpoint(lv, x):
    lv.obj("Checkpoint", x, lv.surface(x), "level/Checkpoint")


# ---- level 1: run, jump, air jump, one-way planks, coins, the first checkpoint

def level1():
    """Teaches the controls one by one, then mixes them on the way to the flag.

    x 0-48: run and jump (steps 1 and 2 high, a pit 2 wide), the first walkers.
    x 48-92: the air jump (a step 3 high, a pit 5 wide) and the one-way planks.
    x 92-132: islands over pits with walkers between them.
    x 132-200: all of it together: an air-jump climb onto a plateau, a plank bridge, the flag.
    """
    W, H = 200, 16
    lv = Level(W, H, "level1")
    lv.rocks(0, 1, 0, H)          # the start wall
    lv.rocks(W - 1, W, 0, H)      # the end wall
    lv.obj("Player", 3.5, 3, "Player")
    sign(lv, 6.5, "Left / Right (or A / D): run")
    coins(lv, [(9, 3.5), (10, 3.5), (11, 3.5)])

    # A step 1 high, then one 2 high: jump.
    sign(lv, 13.5, "Up or Space: jump", button=1)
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
    sign(lv, 53.5, "Press jump again in the air: air jump")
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
    sign(lv, 73.5, "Jump up through planks; Down (or S) drops through")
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


# ---- level 2: wall slides and wall jumps, the dash, darts and crates

def skip_walk(lv, x0, x1, why):
    """Columns [x0, x1) that are climbed or dashed over, not walked: the asset test's walk passes
    over them (an untyped guide, skipped by the game)."""
    lv.obj("WalkCheckSkip", x0, 0, props={"why": why}, w=x1 - x0, h=1)


def crate(lv, x, y=None):
    lv.obj("Crate", x, lv.surface(x) if y is None else y, "items/Crate")


def level2():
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


LEVELS = {1: level1, 2: level2}


def main():
    for n, build in LEVELS.items():
        lv, camera = build()
        path = os.path.join(HERE, "level%d.tmj" % n)
        with open(path, "w") as f:
            json.dump(lv.to_json(camera), f, indent=1)
            f.write("\n")
        waiting = {}
        for o in lv.objects:
            if not o["type"] and o["name"] in PENDING:
                waiting[o["name"]] = waiting.get(o["name"], 0) + 1
        print("wrote", os.path.relpath(path),
              "".join("; %d %s (waiting for %s)" % (k, name, PENDING[name]) for name, k in sorted(waiting.items())))


if __name__ == "__main__":
    main()
