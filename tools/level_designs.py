"""The designs of the shipped layouts, in the order a player meets them: what stands along each
main road, how the road bends, and the finish row. tools/make_level_content builds the layout
files from them.

The layouts teach before they test. The first ones ask only for steering toward weak enemies
and crystals past a lone strong enemy; then come stronger enemies to steer around,
springboards, roads that bend and climb harder, obstacles, gates where the one beatable enemy
must be read in time, and dense fields of gates close together. Each layout's `PRESSURE`
(0 to 1) sets how hard its gates press: how close they stand, how many there are, how near
the beatable and the strong enemies' levels lie to the player's and how often the safe lane
moves. The pressures and variants were chosen by measuring each layout with the bot at skill
0.5 (tools/balance), so that the difficulty climbs without walls.

Everything is drawn from a generator seeded by the layout's number: the same script gives the
same designs.
"""
import random

LANES = (-1.2, 0.0, 1.2)
LOSS_ON_HIT = 10  # the scene's player loses this many levels to a hit
FORWARD_SPEED = 10.0  # the scene's player runs this many road units a second
MIN_SECONDS, MAX_SECONDS = 20, 40  # how long a run along a layout lasts at that speed

# When each kind of thing first appears (the layout's index, from 0).
STRONG_PAIRS = 3    # two strong enemies in a row, one way through
SPRINGBOARDS = 6
CURVES = 9          # the road bends and climbs harder
OBSTACLES = 12
CHOICE_GATES = 15   # three enemies in a row, one beatable: read it in time
DENSE_FIELDS = 21   # runs of gates close together

# How hard each layout presses, in play order, and which of its variants (another draw of the
# same kind of design) it is: (pressure, variant). Pressure runs from -0.5 (roomier than the
# plain design) to 1.
PRESSURE = [
    (0, 0), (0.2, 0), (0.2, 0), (-0.25, 0),
    (0.125, 0), (0.125, 0), (0.125, 0), (0.5, 0),
    (0.25, 0), (1, 0), (0.25, 0), (0.5, 0),
    (0.3, 0), (0.25, 0), (0.25, 0), (0.125, 0),
    (0.125, 0), (0.125, 0), (0.25, 0), (0.25, 0),
    (0.375, 0), (-0.125, 1), (0.375, 0), (0.125, 0),
    (0.375, 0), (-0.25, 0), (0.375, 0), (-0.125, 0),
    (-0.25, 0), (0, 0), (0.2, 0), (0.125, 0),
]

MULTIPLIERS = [1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10]


def enemy(need, give):
    return (max(1, need), give)


class Designer:
    """Writes one layout's gates while following the level a player on a good route has."""

    def __init__(self, index, pressure, variant=0):
        self.index = index
        self.p = pressure
        self.rng = random.Random(7000 + index + 1000 * variant)
        self.level = 1
        self.gates = []
        self.safe = 1  # the lane of the last way through

    def spacing(self):
        # Road units to the next gate: 10 units are a second at the default speed.
        return round(14.0 - 5.5 * self.p + self.rng.uniform(-0.8, 0.8), 2)

    def seconds(self, finish_count):
        """How long a run along the design takes at the default speed so far: the main road
        (the track from 14 units in, then 12 more), the gap and the finish road."""
        track = 14.0 + sum(g["gap"] + (1.2 * g["count"] if g["kind"] == "crystals" else 0.0) for g in self.gates)
        return (track + 12.0 + 3.0 + 8.0 + 6.0 * finish_count + 4.0) / FORWARD_SPEED

    def add(self, kind, gap, **fields):
        fields.update(kind=kind, gap=gap)
        self.gates.append(fields)

    def next_safe(self, avoid_middle=False):
        choices = [0, 2] if avoid_middle else [0, 1, 2]
        # Under pressure the way through moves more often.
        if self.rng.random() < 0.3 + 0.6 * self.p:
            moved = [c for c in choices if c != self.safe]
            choices = moved or choices
        self.safe = self.rng.choice(choices)
        return self.safe

    def beatable(self):
        # Within reach of a player who missed some kills; under pressure only of one who
        # missed few.
        share = 0.45 + 0.45 * self.p
        give = self.rng.randint(2, 4) + round(2 * self.p)
        return enemy(round(self.level * share) - self.rng.randint(0, 2), give)

    def strong(self):
        # Never beatable on the good route; under pressure it looks closer to beatable.
        return enemy(self.level + 1 + max(1, round(12 - 10 * self.p + self.rng.uniform(-1, 2))),
                     self.rng.randint(3, 6))

    def kill(self, gate_enemy):
        self.level += gate_enemy[1]

    def feed(self, gap, avoid_middle=False):
        """One or two beatable enemies, nothing harmful."""
        lanes = [None, None, None]
        first = self.next_safe(avoid_middle)
        lanes[first] = self.beatable()
        self.kill(lanes[first])
        if self.rng.random() < 0.4 and not avoid_middle:
            other = self.rng.choice([k for k in range(3) if k != first])
            lanes[other] = self.beatable()
        self.add("enemies", gap, lanes=lanes)

    def block(self, gap, strong_count, fill_safe=True, safe=None):
        """Strong enemies with one way through, where a beatable one may stand."""
        safe = self.next_safe() if safe is None else safe
        self.safe = safe
        lanes = [None, None, None]
        others = [k for k in range(3) if k != safe]
        self.rng.shuffle(others)
        for k in others[:strong_count]:
            lanes[k] = self.strong()
        if fill_safe:
            lanes[safe] = self.beatable()
            self.kill(lanes[safe])
        self.add("enemies", gap, lanes=lanes)

    def obstacle(self, gap):
        safe = self.next_safe()
        blocked = [k for k in range(3) if k != safe]
        if self.rng.random() < 0.5 + 0.4 * self.p:
            # One wide block over both other lanes, or two blocks.
            if abs(blocked[0] - blocked[1]) == 1:
                self.add("obstacle", gap, lane=(LANES[blocked[0]] + LANES[blocked[1]]) / 2, width=2.2)
            else:
                self.add("obstacle", 0.0, lane=LANES[blocked[0]], width=1.2)
                self.add("obstacle", gap, lane=LANES[blocked[1]], width=1.2)
        else:
            self.add("obstacle", gap, lane=LANES[self.rng.choice(blocked)], width=1.2)

    def crystals(self, lane=None):
        lane = self.safe if lane is None else lane
        count = self.rng.randint(4, 6)
        # Room after the line to steer to whatever comes next.
        self.add("crystals", round(0.6 * self.spacing(), 2), lane=LANES[lane], count=count)

    def springboard(self):
        self.add("springboard", 8.0, lane=LANES[self.next_safe()])

    def design(self):
        i, p = self.index, self.p
        # The opening: a kill off the middle, then a strong enemy in the middle, so a player
        # who does not steer loses on the first road.
        self.safe = self.rng.choice([0, 2])
        self.crystals(lane=self.safe)
        lanes = [None, None, None]
        lanes[self.safe] = enemy(1, self.rng.randint(3, 5))
        self.kill(lanes[self.safe])
        self.add("enemies", self.spacing(), lanes=lanes)
        self.block(self.spacing(), strong_count=1, fill_safe=True, safe=self.rng.choice([0, 2]))
        self.gates[-1]["lanes"][1] = enemy(self.level + 15, 5)

        rows = 5 + round(4 * p) + i // 10
        # Early layouts are mostly for eating and collecting; later ones mostly test.
        danger = min(0.9, 0.25 + 0.5 * p + i / 50)
        for r in range(rows):
            roll = self.rng.random()
            kind = self.rng.random()
            gap = self.spacing()
            if roll >= danger:
                self.feed(gap)
            elif i >= DENSE_FIELDS and kind < 0.25:
                # A field: three or four gates in quick succession.
                for _ in range(self.rng.randint(3, 4)):
                    self.block(round(gap * 0.62, 2), strong_count=2)
            elif i >= CHOICE_GATES and kind < 0.5:
                self.block(gap, strong_count=2)
            elif i >= OBSTACLES and kind < 0.65:
                self.obstacle(gap)
                self.feed(self.spacing())
            elif i >= SPRINGBOARDS and kind < 0.75:
                self.springboard()
            elif i >= STRONG_PAIRS and kind < 0.85:
                self.block(gap, strong_count=2, fill_safe=self.rng.random() < 0.7)
            else:
                self.block(gap, strong_count=1)
            if self.rng.random() < 0.35:
                self.crystals()
        self.feed(self.spacing())
        count = min(len(MULTIPLIERS), 5 + i // 6)
        # A short design gets more to eat and collect, so that every run lasts long enough.
        while self.seconds(count) < MIN_SECONDS + 1:
            self.crystals()
            self.feed(self.spacing())

        curve = 0.0 if i < CURVES else min(1.0, 0.4 + (i - CURVES) / 20)
        wave = 95 - 40 * curve
        # The finish row rewards a player who grew: the first few fall to anyone who kept up,
        # the last ones only to a route with every kill.
        needs = [max(2, round(self.level * (0.3 + 0.7 * k / (count - 1)))) for k in range(count)]
        return {
            "bends": [(2.0 + 2.0 * curve + self.rng.uniform(0, 0.5), wave, self.rng.uniform(0, 3)),
                      (0.5 + 0.8 * curve, wave * 0.45, self.rng.uniform(0, 3))],
            "hills": [(0.5 + 1.1 * curve, 60 - 20 * curve, self.rng.uniform(0, 1))],
            "gates": self.gates,
            "finishCount": count,
            "multipliers": MULTIPLIERS[:count],
            "finishNeeds": needs,
            "goodRouteLevel": self.level,
        }


def designs():
    return [Designer(index, pressure, variant).design() for index, (pressure, variant) in enumerate(PRESSURE)]
