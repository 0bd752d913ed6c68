"""The kit the world 1 layouts are written with: a `Level` (ground heights per column, rocks,
slopes, planks, objects) that writes itself as a Tiled map, and helpers for the pieces every level
uses (pits with their dead zones, hills, coins, signs, scrolls, walkers, checkpoints).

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
PENDING = {
    "LockedGate": "level/Gate",  # the gate a key opens (level 3)
}


class Level:
    def __init__(self, width, height, music, base=3):
        self.w, self.h, self.music = width, height, music
        self.ground = [base] * width  # surface height of the ground per column (0: a pit)
        self.rock = [(0, 0)] * width  # (from, to): rock tiles in [from, to) per column
        self.slope = {}               # column -> "up" / "down" (45°, rises or falls 1 over it)
        self.planks = []              # (x0, x1, y): one-way planks over [x0, x1) with their top at y
        self.blocks = []              # (x, y): bump blocks, top at y
        self.objects = []
        self.properties = {}          # extra map properties (name -> value), e.g. controllerType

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
                if isinstance(v, tuple):  # a vector field: the editor's class property "Vec2"
                    props.append(dict(name=k, propertytype="Vec2", type="class", value=dict(x=v[0], y=v[1])))
                    continue
                kind = "bool" if isinstance(v, bool) else "int" if isinstance(v, int) else \
                    "float" if isinstance(v, float) else "string"
                props.append(dict(name=k, type=kind, value=v))
            rect = o["w"] > 0 and o["h"] > 0
            entry = dict(height=o["h"] * TILE if rect else 0, id=i, name=o["name"],
                         rotation=0, type=o["type"], visible=True,
                         width=o["w"] * TILE if rect else 0,
                         x=o["x"] * TILE,
                         y=(self.h - o["y"] - (o["h"] if rect else 0)) * TILE)
            if o.get("polyline"):  # points relative to the object, world units, y up
                entry["polyline"] = [dict(x=px * TILE, y=-py * TILE) for px, py in o["polyline"]]
            elif not rect:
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
        for name, value in sorted(self.properties.items()):
            kind = "bool" if isinstance(value, bool) else "int" if isinstance(value, int) else \
                "float" if isinstance(value, float) else "string"
            props.append(dict(name=name, type=kind, value=value))
        props.sort(key=lambda p: p["name"])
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

def walled_level(width, height, music="level1", start_x=3.5):
    """A level of width x height with a rock wall at each end and the hero's start on the ground."""
    lv = Level(width, height, music)
    lv.rocks(0, 1, 0, height)
    lv.rocks(width - 1, width, 0, height)
    lv.obj("Player", start_x, lv.ground[int(start_x)], "Player")
    return lv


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


def sign(lv, x, text, button=0, topic="jump"):
    """A tutorial sign teaching `topic` (its hint pictures, drawn for the controls in use: run, jump,
    air_jump, drop, wall_jump, dash, dart, power_dart, sword, or the pick-ups and devices magnet,
    speed_boots, god_star, key, teleport). `text` says what it teaches, for whoever reads the
    layout; the map does not carry it. `button` keeps that touch button hidden until the sign is
    reached (1 jump, 2 weapons, 3 dash)."""
    props = {"hint": topic}
    if button:
        props["activeButton"] = button
    lv.obj("Sign", x, lv.surface(x), "level/InformationSign", props)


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


def skip_walk(lv, x0, x1, why):
    """Columns [x0, x1) that are climbed or dashed over, not walked: the asset test's walk passes
    over them (an untyped guide, skipped by the game)."""
    lv.obj("WalkCheckSkip", x0, 0, props={"why": why}, w=x1 - x0, h=1)


def crate(lv, x, y=None):
    lv.obj("Crate", x, lv.surface(x) if y is None else y, "items/Crate")


def spikes(lv, x0, x1, y=None):
    """A spike strip over [x0, x1), half a unit high, standing on the surface (or at height y)."""
    lv.obj("Spikes", x0, lv.surface(x0) if y is None else y, "combat/Spikes", w=x1 - x0, h=0.5)


def deep_pool(lv, x0, x1, floor=1):
    """A pool of deadly deep water: the ground over [x0, x1) sinks to `floor` and the water fills
    it to 0.3 below the banks' height (the bank left of x0)."""
    bank = lv.ground[x0 - 1]
    lv.flat(x0, x1, floor)
    lv.obj("DeepWater", x0, floor, "combat/DeepWater", w=x1 - x0, h=round(bank - 0.3 - floor, 2))
    lv.obj("WaterSound", (x0 + x1) / 2, bank, "level/AmbientLoop")


def teleport(lv, x0, x1):
    """A teleport pair: a pad on the surface at x0 and its twin on the surface at x1 (a polyline of
    two points; stepping on either pad sends the hero to the other)."""
    lv.obj("Teleport", x0, lv.surface(x0), "level/Teleport")
    lv.objects[-1]["polyline"] = [(0, 0), (x1 - x0, lv.surface(x1) - lv.surface(x0))]


def map_with_object_refs(lv):
    """The map's JSON, with object references in properties, ("object", name), made the editor's
    object properties: the named object's id."""
    refs = {}
    for o in lv.objects:
        for k, v in list(o["props"].items()):
            if isinstance(v, tuple) and v and v[0] == "object":
                refs[(o["name"], k)] = v[1]
                del o["props"][k]
    doc = lv.to_json()
    ids = {o["name"]: o["id"] for o in doc["layers"][1]["objects"]}
    for o in doc["layers"][1]["objects"]:
        for (owner, field), target in refs.items():
            if o["name"] == owner:
                o.setdefault("properties", []).append(dict(name=field, type="object", value=ids[target]))
                o["properties"].sort(key=lambda p: p["name"])
    return doc
