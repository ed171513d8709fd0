"""The land around a layout's roads, for tools/make_level_content: the ground under each road
(striped kerbs at its edges, a light meadow beside it and a darker field out to earth cliffs
that drop to the water below), and trees, pines, bushes, rocks and fences on both sides along
the whole length.

Everything here is decided from the roads and the layout's number alone, so the same layout
is dressed the same way every time. Nothing stands on a road: every piece keeps its own
radius plus a margin away from every road of the layout. The pieces are built-in meshes
coloured per vertex and share one white material, so each kind draws in one instanced call.
"""
import math
import random

ROAD_WIDTH = 4.4
FIELD_WIDTH = 34.0          # the band of ground under a road, whose sides are the cliffs
FIELD_DROP = 0.06           # the road's surface stands this far above the ground
CLEARANCE = ROAD_WIDTH / 2 + 0.6   # from a road's middle to the nearest edge of any piece
LEAD = 25.0                 # ground before a road's start and after its end, so no edge shows

# (mesh, radius at scale 1, weight): what stands beside the main road, and beside the finish
# road, where the finish view looks across the right side and tall trees would hide the row.
MAIN_KINDS = [("Tree", 0.8, 4), ("Pine", 0.75, 3), ("Bush", 0.6, 3), ("Rock", 0.5, 2)]
FINISH_KINDS = [("Bush", 0.6, 3), ("Rock", 0.5, 2)]


def _node(name, components, position, yaw=0.0, scale=None):
    n = {"name": name, "position": [round(c, 4) for c in position], "rotation": [0, round(yaw, 2), 0]}
    if scale is not None:
        n["scale"] = [round(scale, 3)] * 3
    n["components"] = components
    return n


def _piece(name, mesh, position, yaw, scale):
    return _node(name, [{"type": "MeshRenderer", "mesh": "primitives/" + mesh, "materials": ["materials/Scenery"]}],
                 position, yaw, scale)


def _extended_points(roads, lead, step=3.0):
    """The roads' centre lines one after the other, continued straight for `lead` metres before
    the first one's start and after the last one's end, as control points: a band built along it
    covers the ground past both ends and the gap where the player jumps from road to road."""
    first, last = roads[0], roads[-1]
    start, h0 = first.at(0.0)
    end, h1 = last.at(last.length)
    points = []
    for s in range(int(lead / step), 0, -1):
        d = s * step
        points.append([start[0] - math.sin(math.radians(h0)) * d, start[1], start[2] - math.cos(math.radians(h0)) * d])
    for road in roads:
        count = max(2, int(math.ceil(road.length / step)) + 1)
        points += [list(road.at(road.length * i / (count - 1))[0]) for i in range(count)]
    for s in range(1, int(lead / step) + 1):
        d = s * step
        points.append([end[0] + math.sin(math.radians(h1)) * d, end[1], end[2] + math.cos(math.radians(h1)) * d])
    return [[round(c, 4) for c in p] for p in points]


def _ground(name, roads):
    """The ground under the roads: one ribbon along them all (two overlapping ribbons would
    flicker where they meet), textured across its width with the kerbs, the meadow and the field
    (sprites/field.png), its sides the earth cliffs."""
    return {"name": name, "position": [0, -FIELD_DROP, 0], "components": [
        {"type": "SplineShape", "points": _extended_points(roads, LEAD), "closed": False,
         "normalizedInterpolation": True},
        {"type": "MeshRenderer", "materials": ["materials/Field", "materials/Cliff"]},
        {"type": "SplineRoadMesh", "width": FIELD_WIDTH, "thickness": 4.0, "uvLength": 2.0, "step": 0.5}]}


class _Clearance:
    """Horizontal distance from a point to the nearest road centre line of the layout."""

    def __init__(self, roads, step=0.5):
        self.samples = []
        for road in roads:
            n = max(2, int(road.length / step) + 1)
            self.samples += [road.at(road.length * i / (n - 1))[0] for i in range(n)]

    def distance(self, x, z):
        return min(math.hypot(x - p[0], z - p[2]) for p in self.samples)


def _pick(rng, kinds):
    total = sum(w for _, _, w in kinds)
    r = rng.uniform(0, total)
    for mesh, radius, weight in kinds:
        r -= weight
        if r <= 0:
            return mesh, radius
    return kinds[-1][:2]


def _scatter(road, kinds, rng, clearance, name, spacing, near, far, sides=(-1, 1)):
    pieces = []
    for side in sides:
        s = -LEAD * 0.6
        while s < road.length + LEAD * 0.6:
            s += rng.uniform(*spacing)
            mesh, radius = _pick(rng, kinds)
            scale = rng.uniform(0.8, 1.35)
            lateral = side * rng.uniform(near, far)
            # Past the ends the road is continued straight, as its meadow is.
            along = min(max(s, 0.0), road.length)
            p, h = road.at(along)
            dx, dz = math.sin(math.radians(h)), math.cos(math.radians(h))
            extra = s - along
            x = p[0] + dx * extra + math.cos(math.radians(h)) * lateral
            z = p[2] + dz * extra - math.sin(math.radians(h)) * lateral
            if clearance.distance(x, z) < CLEARANCE + radius * scale:
                continue
            pieces.append(_piece("%s %d" % (mesh, len(pieces) + 1), mesh, (x, p[1] - FIELD_DROP, z),
                                 rng.uniform(0, 360), scale))
    for piece in pieces:
        piece["name"] = "%s %s" % (name, piece["name"])
    return pieces


def _fences(road, rng, clearance):
    """Short runs of fence along the main road's edges, each piece turned along the road."""
    pieces = []
    s = 20.0
    while s < road.length - 12.0:
        side = rng.choice((-1, 1))
        lateral = side * 3.4
        for k in range(rng.randint(3, 6)):
            along = s + 2.0 * k
            if along > road.length:
                break
            position, heading = road.place(along + 1.0, lateral, lift=-FIELD_DROP)
            if clearance.distance(position[0], position[2]) < CLEARANCE + 0.1:
                continue
            pieces.append(_piece("Fence %d" % (len(pieces) + 1), "Fence", position, heading + 90, None))
        s += rng.uniform(25.0, 45.0)
    return pieces


def dress(index, main, finish):
    """The layout's land as one node: bands under both roads, kerbs, and the pieces beside them.
    `main` and `finish` are the layout's roads (at(s) -> (point, heading), place(s, lateral),
    length, control_points())."""
    rng = random.Random(5000 + index)
    clearance = _Clearance([main, finish])
    land = []
    land.append(_ground("Ground", [main, finish]))
    pieces = _scatter(main, MAIN_KINDS, rng, clearance, "Main", (2.0, 4.5), 3.6, 15.0)
    pieces += _fences(main, rng, clearance)
    pieces += _scatter(finish, FINISH_KINDS, rng, clearance, "Finish", (3.0, 6.0), 4.5, 9.0)
    return {"name": "Scenery", "children": land + [{"name": "Pieces", "children": pieces}]}


MATERIALS = {
    "Scenery": {"color": [1, 1, 1, 1]},
    "Field": {"color": [1, 1, 1, 1], "texture": "sprites/field.png"},
    "Cliff": {"color": [0.55, 0.4, 0.27, 1]},
}
