"""The land around a layout's roads, for tools/make_level_content: a meadow under each road
(a wide light band of grass on a wider darker one, with earth cliffs dropping to the water
below), striped kerbs along the road's edges, and trees, pines, bushes, rocks and fences on
both sides along the whole length.

Everything here is decided from the roads and the layout's number alone, so the same layout
is dressed the same way every time. Nothing stands on a road: every piece keeps its own
radius plus a margin away from every road of the layout. The pieces are built-in meshes
coloured per vertex and share one white material, so each kind draws in one instanced call.
"""
import math
import random

ROAD_WIDTH = 4.4
KERB_WIDTH = 5.1            # the striped band shows 0.35 m beyond each edge of the road
MEADOW_WIDTH = 16.0         # the light grass band
FIELD_WIDTH = 34.0          # the darker grass band under it, whose sides are the cliffs
MEADOW_DROP = 0.25          # the road's surface stands this far above the grass
CLEARANCE = ROAD_WIDTH / 2 + 0.6   # from a road's middle to the nearest edge of any piece
LEAD = 25.0                 # meadow before a road's start and after its end, so no edge shows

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


def _extended_points(road, lead, step=3.0):
    """The road's centre line continued straight for `lead` metres before its start and after its
    end, as control points: a band built along it covers the ground past both ends."""
    points = []
    start, h0 = road.at(0.0)
    end, h1 = road.at(road.length)
    for s in range(int(lead / step), 0, -1):
        d = s * step
        points.append([start[0] - math.sin(math.radians(h0)) * d, start[1], start[2] - math.cos(math.radians(h0)) * d])
    count = max(2, int(math.ceil(road.length / step)) + 1)
    points += [list(road.at(road.length * i / (count - 1))[0]) for i in range(count)]
    for s in range(1, int(lead / step) + 1):
        d = s * step
        points.append([end[0] + math.sin(math.radians(h1)) * d, end[1], end[2] + math.cos(math.radians(h1)) * d])
    return [[round(c, 4) for c in p] for p in points]


def _band(name, road, width, drop, materials, thickness):
    return {"name": name, "position": [0, round(-drop, 4), 0], "components": [
        {"type": "SplineShape", "points": _extended_points(road, LEAD), "closed": False,
         "normalizedInterpolation": True},
        {"type": "MeshRenderer", "materials": materials},
        {"type": "SplineRoadMesh", "width": width, "thickness": thickness, "uvLength": 2.0, "step": 1.0}]}


def _kerb(name, road):
    points = [[round(c, 4) for c in p] for p in road.control_points()]
    return {"name": name, "position": [0, -0.03, 0], "components": [
        {"type": "SplineShape", "points": points, "closed": False, "normalizedInterpolation": True},
        {"type": "MeshRenderer", "materials": ["materials/Kerb", "materials/Kerb"]},
        {"type": "SplineRoadMesh", "width": KERB_WIDTH, "thickness": 0.25, "uvLength": 2.0, "step": 0.5}]}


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
            pieces.append(_piece("%s %d" % (mesh, len(pieces) + 1), mesh, (x, p[1] - MEADOW_DROP, z),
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
            position, heading = road.place(along + 1.0, lateral, lift=-MEADOW_DROP)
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
    for label, road in (("Main", main), ("Finish", finish)):
        land.append(_band(label + "Field", road, FIELD_WIDTH, MEADOW_DROP + 0.04,
                          ["materials/Field", "materials/Cliff"], 4.0))
        land.append(_band(label + "Meadow", road, MEADOW_WIDTH, MEADOW_DROP,
                          ["materials/Meadow", "materials/Cliff"], 0.2))
        land.append(_kerb(label + "Kerb", road))
    pieces = _scatter(main, MAIN_KINDS, rng, clearance, "Main", (2.0, 4.5), 3.6, 15.0)
    pieces += _fences(main, rng, clearance)
    pieces += _scatter(finish, FINISH_KINDS, rng, clearance, "Finish", (3.0, 6.0), 4.5, 9.0)
    return {"name": "Scenery", "children": land + [{"name": "Pieces", "children": pieces}]}


MATERIALS = {
    "Scenery": {"color": [1, 1, 1, 1]},
    "Meadow": {"color": [0.5, 0.78, 0.32, 1]},
    "Field": {"color": [0.38, 0.66, 0.27, 1]},
    "Cliff": {"color": [0.55, 0.4, 0.27, 1]},
    "Kerb": {"color": [1, 1, 1, 1], "texture": "sprites/kerb.png"},
}
