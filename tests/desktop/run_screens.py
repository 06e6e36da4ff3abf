#!/usr/bin/env python3
"""Screenshots of the level's screens through the real `wobblegrid` program under Xvfb, each
checked by a few regions that prove the screen is there (not a byte match):

  run_screens.py WOBBLEGRID OUT_DIR

- start: the first frames of a level show the moves box, the goal panel and "TAP TO START";
- hud: two runs a move apart differ in the moves counter and agree on the coins counter;
- win: after a shipped solution the win screen shows its green Next button on a light panel;
- fail: after a losing move list the fail screen shows its orange Retry button.

The virtual screen is phone-tall, so the window (scaled to fit it) has a phone's resolution.
Every PNG stays in OUT_DIR. Without xvfb-run: exit 77 (skipped).
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_desktop import SKIP, fresh_data_dir, read_png_rgba, run  # noqa: E402

XVFB_ARGS = ["xvfb-run", "-a", "-s", "-screen 0 800x1440x24"]
WIN_LEVEL, WIN_MOVES = 3, "C1-1 R1+1"  # tests/levels/solutions.json
LOSE_LEVEL, LOSE_MOVES = 4, "C0+1 C0-1 C0+1 C0-1 C0+1 C0-1 C0+1 C0-1"  # eight moves back and forth
SETTLED = 480  # frames: the moves, the outcome and the screen's entrance, with room to spare


def under_xvfb():
    if os.environ.get("WG_UNDER_XVFB") == "1":
        return
    if shutil.which("xvfb-run") is None:
        print("skipped: xvfb-run is not installed (scripts/bootstrap.sh installs it)")
        sys.exit(SKIP)
    env = dict(os.environ, WG_UNDER_XVFB="1")
    sys.exit(subprocess.call(XVFB_ARGS + [sys.executable] + sys.argv, env=env))


class Shot:
    def __init__(self, path):
        self.path = path
        self.width, self.height, self.pixels = read_png_rgba(path)

    def region(self, x0, y0, x1, y1):
        """Pixels of a box given as fractions of the width and height, from the top left."""
        xs = range(int(x0 * self.width), max(int(x0 * self.width) + 1, int(x1 * self.width)))
        ys = range(int(y0 * self.height), max(int(y0 * self.height) + 1, int(y1 * self.height)))
        return [self.pixels[y * self.width + x][:3] for y in ys for x in xs]

    def share(self, box, test):
        px = self.region(*box)
        return sum(1 for p in px if test(p)) / len(px)


def take(program, out_dir, name, level, moves, frames):
    path = os.path.join(out_dir, f"screen_{name}.png")
    if os.path.exists(path):
        os.remove(path)
    data = fresh_data_dir()
    args = ["--level-number", str(level), "--frame-time", "0.016667", "--frames", str(frames), "--screenshot", path]
    if moves:
        args += ["--moves", moves]
    r = run(program, args, data, timeout=240)
    shutil.rmtree(data, ignore_errors=True)
    if r.returncode != 0:
        raise RuntimeError(f"{name}: exit {r.returncode}: {r.stderr.strip()}")
    shot = Shot(path)
    print(f"{name}: {shot.width} x {shot.height}, {path}")
    return shot


def light(p):
    return min(p) > 200


def white(p):
    return min(p) > 225


def green(p):
    return p[1] > p[0] + 40 and p[1] > p[2] + 40


def orange(p):
    return p[0] > 200 and p[0] > p[1] + 40 and p[1] > p[2] + 30


def differs(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) > 60


# Boxes (fractions of the window, from the top left) of the 1080 x 1920 layout's elements.
MOVES_BOX = (0.07, 0.10, 0.24, 0.17)       # the "MOVES" box under the top-left corner
MOVES_DIGITS = (0.10, 0.125, 0.21, 0.17)   # its number
GOAL_PANEL = (0.30, 0.10, 0.90, 0.17)      # the goal panel beside it
COINS = (0.72, 0.025, 0.96, 0.07)          # the coins counter, top right
START_PROMPT = (0.28, 0.85, 0.72, 0.89)    # "TAP TO START"
BUTTON = (0.35, 0.63, 0.65, 0.67)          # Next and Retry, under the result panel
RESULT_PANEL = (0.16, 0.29, 0.84, 0.31)    # the result panel's top edge band


def main():
    under_xvfb()
    program, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    failures = []

    def expect(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    start = take(program, out_dir, "start", WIN_LEVEL, "", 120)
    expect(start.share(MOVES_BOX, light) > 0.5, "start: the moves box is a light panel")
    expect(start.share(GOAL_PANEL, light) > 0.4, "start: the goal panel is a light panel")
    expect(start.share(START_PROMPT, white) > 0.08, "start: \"TAP TO START\" is drawn in white")
    expect(start.share(BUTTON, green) < 0.05, "start: no win screen")

    one = take(program, out_dir, "hud_after_1_move", LOSE_LEVEL, LOSE_MOVES.split()[0], 1)
    two = take(program, out_dir, "hud_after_2_moves", LOSE_LEVEL, " ".join(LOSE_MOVES.split()[:2]), 1)
    changed = sum(1 for a, b in zip(one.region(*MOVES_DIGITS), two.region(*MOVES_DIGITS)) if differs(a, b))
    expect(changed > 20, f"hud: the moves counter's pixels change a move apart ({changed} differ)")
    coins_one, coins_two = one.region(*COINS), two.region(*COINS)
    same = sum(1 for a, b in zip(coins_one, coins_two) if differs(a, b))
    # The counter's pill is translucent over the scene, whose shading may move a pixel or two
    # between moves; a changed number would change hundreds.
    expect(same <= len(coins_one) // 200, f"hud: the coins counter stays as it was ({same} differ)")
    expect(one.share(START_PROMPT, white) < 0.02, "hud: the start prompt is gone once play began")

    win = take(program, out_dir, "win", WIN_LEVEL, WIN_MOVES, SETTLED)
    expect(win.share(BUTTON, green) > 0.5, "win: the Next button region is green")
    expect(win.share(RESULT_PANEL, light) > 0.6, "win: the result panel is up")
    expect(win.share(MOVES_BOX, light) < 0.2, "win: the HUD has gone")

    fail = take(program, out_dir, "fail", LOSE_LEVEL, LOSE_MOVES, SETTLED)
    expect(fail.share(BUTTON, orange) > 0.5, "fail: the Retry button region is orange")
    expect(fail.share(BUTTON, green) < 0.05, "fail: no Next button")
    expect(fail.share(RESULT_PANEL, light) > 0.6, "fail: the result panel is up")

    if failures:
        print(f"{len(failures)} check(s) failed; screenshots in {out_dir}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
