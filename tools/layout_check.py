"""Plays layouts in the game itself, headless: the autoplay bot at its best must win each one,
and a player who taps to start and never steers must lose it. The same game and rules a player
meets decide, immunity after a hit and all."""
import concurrent.futures
import json
import os
import subprocess
import tempfile

# Taps to start (a few, in case the level scene is not up yet), then no hand on the screen.
TAPS_ONLY = [step for frame in (120, 200, 280)
             for step in ({"frame": frame, "action": "press", "x": 540, "y": 700},
                          {"frame": frame + 1, "action": "release", "x": 540, "y": 700})]
MAX_FRAMES = 60 * 90  # no run lasts 90 s


def default_game(root):
    return os.path.join(root, "build", "release", "app", "velkar")


def play(game, content_dir, layout, player_args, folder):
    """The result of one headless run ("win", "lose" or None) and what ended it."""
    report = os.path.join(folder, "report.json")
    command = [game, "--headless", "--until-result", "--frames", str(MAX_FRAMES), "--seed", "1",
               "--content-dir", content_dir, "--data-dir", os.path.join(folder, "data"),
               "--test-layout", layout, "--report", report] + player_args
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s: the game stopped with %d: %s" % (layout, done.returncode, done.stderr.strip()))
    with open(report) as f:
        run = json.load(f)["runs"][0]
    return run["result"], run.get("endedBy")


def check_layout(game, content_dir, layout):
    problems = []
    name = os.path.basename(layout)
    with tempfile.TemporaryDirectory(prefix="velkar-check-") as folder:
        taps = os.path.join(folder, "taps.json")
        with open(taps, "w") as f:
            json.dump(TAPS_ONLY, f)
        result, ended_by = play(game, content_dir, layout, ["--autoplay"], os.path.join(folder, "bot"))
        if result != "win":
            problems.append("%s cannot be won: the bot at its best got %s (ended by %s)" % (name, result, ended_by))
        result, _ = play(game, content_dir, layout, ["--input", taps], os.path.join(folder, "straight"))
        if result != "lose":
            problems.append("%s is not lost by running straight: that run got %s" % (name, result))
    return problems


def check_layouts(game, content_dir, layouts, jobs=4):
    """Problems found, one line each; empty when every layout passes."""
    if not os.access(game, os.X_OK):
        return ["the layout check plays each layout in the game, and %s is not there: build it "
                "(cmake --preset release && cmake --build --preset release) or pass --velkar PATH" % game]
    problems = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for found in pool.map(lambda layout: check_layout(game, content_dir, layout), layouts):
            problems += found
    return problems
