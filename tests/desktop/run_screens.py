#!/usr/bin/env python3
"""Screenshots of the level's screens through the real `wobblegrid` program under Xvfb, each
checked by a few regions that prove the screen is there (not a byte match):

  run_screens.py WOBBLEGRID OUT_DIR

- start: the first frames of a level show the moves box, the goal panel and "TAP TO START";
- hud: two runs a move apart differ in the moves counter and agree on the coins counter;
- win: after a shipped solution the win screen shows its green Next button on a light panel;
- fail: after a losing move list the fail screen shows its orange Retry button.

Each screen is shot twice: in the window as it opens (the 1080 x 1920 shape, scaled to the
phone-tall virtual screen) and in a window of a 390 x 844 phone's shape (--window-size), where
the interface has more height than the layout (the canvas keeps the whole 1080 x 1920 layout on
screen). The boxes are canvas units of that layout, so one list serves both shapes.
Every PNG stays in OUT_DIR. Without xvfb-run: exit 77 (skipped).
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_desktop import fresh_data_dir, read_png_rgba, run, under_xvfb  # noqa: E402

XVFB_ARGS = ["xvfb-run", "-a", "-s", "-screen 0 800x1440x24"]
WIN_LEVEL, WIN_MOVES = 3, "C1-1 R1+1"  # tests/levels/solutions.json
LOSE_LEVEL, LOSE_MOVES = 4, "C0+1 C0-1 C0+1 C0-1 C0+1 C0-1 C0+1 C0-1"  # eight moves back and forth
SETTLED = 480  # frames: the moves, the outcome and the screen's entrance, with room to spare


SHAPES = {"window": None, "phone": "585x1266"}  # the default window; 390 x 844 at 1.5 pixels


class Shot:
    def __init__(self, path):
        self.path = path
        self.width, self.height, self.pixels = read_png_rgba(path)
        # The canvas fits the whole 1080 x 1920 layout: units per pixel follow the tighter side.
        scale = min(self.width / 1080.0, self.height / 1920.0)
        self.canvas = (self.width / scale, self.height / scale)

    def region(self, anchor, x0, y0, x1, y1):
        """Pixels of a box in layout units: x from the centre (right positive), y down from the
        top edge ("top"), up from the bottom edge ("bottom") or down from the middle ("middle")."""
        cw, ch = self.canvas
        fy = {"top": lambda y: y / ch, "bottom": lambda y: 1.0 - y / ch, "middle": lambda y: 0.5 + y / ch}[anchor]
        fx0, fx1 = 0.5 + x0 / cw, 0.5 + x1 / cw
        fy0, fy1 = sorted((fy(y0), fy(y1)))
        xs = range(int(fx0 * self.width), max(int(fx0 * self.width) + 1, int(fx1 * self.width)))
        ys = range(int(fy0 * self.height), max(int(fy0 * self.height) + 1, int(fy1 * self.height)))
        return [self.pixels[y * self.width + x][:3] for y in ys for x in xs]

    def share(self, box, test):
        px = self.region(*box)
        return sum(1 for p in px if test(p)) / len(px)


def take(program, out_dir, shape, name, level, moves, frames):
    path = os.path.join(out_dir, f"screen_{name}.png" if shape == "window" else f"screen_{shape}_{name}.png")
    if os.path.exists(path):
        os.remove(path)
    data = fresh_data_dir()
    args = ["--level-number", str(level), "--frame-time", "0.016667", "--frames", str(frames), "--screenshot", path]
    if SHAPES[shape]:
        args += ["--window-size", SHAPES[shape]]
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


# Boxes in units of the 1080 x 1920 layout (see Shot.region) around the elements.
MOVES_BOX = ("top", -470, 260, -300, 420)        # the "MOVES" box under the replay button
MOVES_DIGITS = ("top", -430, 325, -340, 405)     # its number
GOAL_PANEL = ("top", -215, 290, 475, 420)        # the goal panel beside it, under its tab
COINS = ("top", 200, 70, 490, 160)               # the coins counter, top right
START_PROMPT = ("bottom", -240, 170, 240, 230)   # "TAP TO START"
BUTTON = ("middle", -160, 250, 160, 326)         # Next and Retry, under the result panel
RESULT_PANEL = ("middle", -360, -403, 360, -365)  # the result panel's top edge band


def main():
    under_xvfb(XVFB_ARGS)
    program, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    failures = []

    def expect(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    for shape in SHAPES:
        def check(ok, what):
            expect(ok, f"{shape}: {what}")

        start = take(program, out_dir, shape, "start", WIN_LEVEL, "", 120)
        check(start.share(MOVES_BOX, light) > 0.5, "start: the moves box is a light panel")
        check(start.share(GOAL_PANEL, light) > 0.4, "start: the goal panel is a light panel")
        check(start.share(START_PROMPT, white) > 0.08, "start: \"TAP TO START\" is drawn in white")
        check(start.share(BUTTON, green) < 0.05, "start: no win screen")

        one = take(program, out_dir, shape, "hud_after_1_move", LOSE_LEVEL, LOSE_MOVES.split()[0], 1)
        two = take(program, out_dir, shape, "hud_after_2_moves", LOSE_LEVEL, " ".join(LOSE_MOVES.split()[:2]), 1)
        changed = sum(1 for a, b in zip(one.region(*MOVES_DIGITS), two.region(*MOVES_DIGITS)) if differs(a, b))
        check(changed > 20, f"hud: the moves counter's pixels change a move apart ({changed} differ)")
        same = sum(1 for a, b in zip(one.region(*COINS), two.region(*COINS)) if differs(a, b))
        # The scene behind the counter's translucent pill may shimmer by a pixel or two.
        check(same < len(one.region(*COINS)) // 100, f"hud: the coins counter stays as it was ({same} differ)")
        check(one.share(START_PROMPT, white) < 0.02, "hud: the start prompt is gone once play began")

        win = take(program, out_dir, shape, "win", WIN_LEVEL, WIN_MOVES, SETTLED)
        check(win.share(BUTTON, green) > 0.5, "win: the Next button region is green")
        check(win.share(RESULT_PANEL, light) > 0.6, "win: the result panel is up")
        check(win.share(MOVES_BOX, light) < 0.2, "win: the HUD has gone")

        fail = take(program, out_dir, shape, "fail", LOSE_LEVEL, LOSE_MOVES, SETTLED)
        check(fail.share(BUTTON, orange) > 0.5, "fail: the Retry button region is orange")
        check(fail.share(BUTTON, green) < 0.05, "fail: no Next button")
        check(fail.share(RESULT_PANEL, light) > 0.6, "fail: the result panel is up")

    if failures:
        print(f"{len(failures)} check(s) failed; screenshots in {out_dir}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
