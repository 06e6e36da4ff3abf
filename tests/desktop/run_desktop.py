#!/usr/bin/env python3
"""The game window's tests, run through the real `wobblegrid` program under Xvfb.

  run_desktop.py smoke WOBBLEGRID OUT_DIR LEVEL...        120 frames and a screenshot per level
  run_desktop.py same-board WOBBLEGRID SIM CASES.json     the window and the simulator agree
  run_desktop.py bad-input WOBBLEGRID OUT_DIR             bad command lines: exit 2, one line
  run_desktop.py around WOBBLEGRID OUT_DIR                loading screen, splash, settings, developer
                                                          panel and colour-blind symbols, by regions

Without a display the script runs itself again under xvfb-run; if xvfb-run is missing it says so
and exits 77, which CTest reports as skipped.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

XVFB_ARGS = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"]
SKIP = 77


def under_xvfb(xvfb_args=XVFB_ARGS):
    if os.environ.get("WG_UNDER_XVFB") == "1":
        return
    if shutil.which("xvfb-run") is None:
        print("skipped: xvfb-run is not installed (scripts/bootstrap.sh installs it)")
        sys.exit(SKIP)
    env = dict(os.environ, WG_UNDER_XVFB="1")
    sys.exit(subprocess.call(xvfb_args + [sys.executable] + sys.argv, env=env))


def fresh_data_dir():
    return tempfile.mkdtemp(prefix="wobblegrid-desktop-")


def run(program, args, data_dir, timeout=120):
    env = dict(os.environ, WOBBLEGRID_DATA_DIR=data_dir)
    return subprocess.run([program] + args, env=env, capture_output=True, text=True, timeout=timeout)


def read_png_rgba(path):
    """Pixels of an 8-bit RGBA or RGB PNG as a list of tuples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB(A) is read here")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, [tuple(r[x:x + channels]) for r in rows for x in range(0, stride, channels)]


def smoke(program, out_dir, levels):
    os.makedirs(out_dir, exist_ok=True)
    failures = []
    for level in levels:
        shot = os.path.join(out_dir, f"desktop_level_{level}.png")
        if os.path.exists(shot):
            os.remove(shot)
        data = fresh_data_dir()
        # A fixed frame time: on the wall clock a fast machine's 120 frames are still the loading screen.
        r = run(program, ["--level-number", str(level), "--frame-time", "0.016667", "--frames", "120",
                          "--screenshot", shot], data)
        shutil.rmtree(data, ignore_errors=True)
        if r.returncode != 0:
            failures.append(f"level {level}: exit {r.returncode}: {r.stderr.strip()}")
            continue
        width, height, pixels = read_png_rgba(shot)
        colours = len(set(pixels))
        print(f"level {level}: {width} x {height}, {colours} colours, {shot}")
        if width >= height:
            failures.append(f"level {level}: the window is not portrait ({width} x {height})")
        if colours < 2:
            failures.append(f"level {level}: the screenshot is one colour {pixels[0]}")
    return failures


def same_board(program, sim, cases_file):
    with open(cases_file) as f:
        cases = json.load(f)
    failures = []
    for case in cases:
        args = ["--level-number", str(case["level"]), "--seed", str(case.get("seed", 1)),
                "--frame-time", "0.016667", "--moves", case["moves"]]
        data = fresh_data_dir()
        trace_path = os.path.join(data, "window-trace.json")
        r = run(program, args + ["--frames", "1", "--trace", trace_path], data)
        if r.returncode != 0:
            failures.append(f"{case['name']}: wobblegrid exit {r.returncode}: {r.stderr.strip()}")
            shutil.rmtree(data, ignore_errors=True)
            continue
        with open(trace_path) as f:
            window = json.load(f)
        shutil.rmtree(data, ignore_errors=True)
        data = fresh_data_dir()
        s = run(sim, args, data)
        shutil.rmtree(data, ignore_errors=True)
        if s.returncode != 0:
            failures.append(f"{case['name']}: wobblegrid-sim exit {s.returncode}: {s.stderr.strip()}")
            continue
        simulated = json.loads(s.stdout)
        keys = ("board", "goals", "movesLeft", "outcome", "rockets")
        states = [("initial", window.get("initial"), simulated["initial"])]
        states += [(f"after {b['move']}", a, b) for a, b in zip(window.get("steps", []), simulated["steps"])]
        if len(window.get("steps", [])) != len(simulated["steps"]):
            failures.append(f"{case['name']}: the window played {len(window.get('steps', []))} moves, "
                            f"the simulator {len(simulated['steps'])}")
        for what, a, b in states:
            for key in keys:
                if a is None or a.get(key) != b.get(key):
                    failures.append(f"{case['name']}: {key} differs {what}:\n  window    {a and a.get(key)}\n"
                                    f"  simulator {b.get(key)}")
                    break
        print(f"{case['name']}: level {case['level']}, {len(simulated['steps'])} moves, "
              f"{simulated['outcome']}, window screen {window['config']['screen']}")
    return failures


def bad_input(program, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    a_folder = os.path.join(out_dir, "a-folder.png")
    os.makedirs(a_folder, exist_ok=True)
    cases = [
        ("bad frames", ["--frames", "ten"], "--frames"),
        ("zero frames", ["--frames", "0"], "--frames"),
        ("bad frame time", ["--frame-time", "1"], "--frame-time"),
        ("bad level number", ["--level-number", "-3"], "--level-number"),
        ("bad move", ["--moves", "R0+1 X9"], "bad move"),
        ("bad window size", ["--window-size", "390"], "--window-size"),
        ("unknown option", ["--fullscreen"], "unknown option"),
        ("value missing", ["--screenshot"], "needs a value"),
        ("missing content", ["--content", os.path.join(out_dir, "no-such-content")], "content folder"),
        ("screenshot folder missing", ["--screenshot", os.path.join(out_dir, "missing", "x.png")], "does not exist"),
        ("screenshot is a folder", ["--screenshot", a_folder], "is a folder"),
        ("trace folder missing", ["--trace", os.path.join(out_dir, "missing", "t.json")], "does not exist"),
        ("move off the board", ["--moves", "R9+1", "--frames", "1"], "block rows"),
    ]
    saved = json.dumps({"int": {"level": 4, "coins": 77}, "float": {}, "text": {}})
    failures = []
    for name, args, needle in cases:
        data = fresh_data_dir()
        prefs = os.path.join(data, "prefs.json")
        with open(prefs, "w") as f:
            f.write(saved)
        r = run(program, args + ["--frames", "5"] if "--frames" not in args else args, data)
        lines = [l for l in r.stderr.splitlines() if l.strip()]
        with open(prefs) as f:
            after = f.read()
        left = sorted(os.listdir(data))
        shutil.rmtree(data, ignore_errors=True)
        if r.returncode != 2:
            failures.append(f"{name}: exit {r.returncode}, expected 2 ({r.stderr.strip()})")
        elif len(lines) != 1 or needle not in lines[0] or not lines[0].startswith("wobblegrid: "):
            failures.append(f"{name}: expected one line naming {needle!r}, got {lines}")
        # A move is only found bad once the level is on screen, when the game has written its own
        # start-up keys; the player's level and coins never change.
        progress = {k: v for k, v in json.loads(after)["int"].items() if k in ("level", "coins")}
        if progress != json.loads(saved)["int"] or (name != "move off the board" and after != saved):
            failures.append(f"{name}: saved progress changed to {after}")
        if name != "move off the board" and left != ["prefs.json"]:
            failures.append(f"{name}: the data folder gained {left}")
        print(f"{name}: exit {r.returncode}: {lines[-1] if lines else ''}")
    # Without a display the window cannot open: one line naming the cause, exit 1.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    data = fresh_data_dir()
    env["WOBBLEGRID_DATA_DIR"] = data
    r = subprocess.run([program, "--frames", "1"], env=env, capture_output=True, text=True, timeout=60)
    left = os.listdir(data)
    shutil.rmtree(data, ignore_errors=True)
    lines = [l for l in r.stderr.splitlines() if l.strip()]
    if r.returncode != 1 or len(lines) != 1 or "display" not in lines[0]:
        failures.append(f"no display: expected exit 1 and one line naming the display, got {r.returncode} {lines}")
    if left:
        failures.append(f"no display: the data folder gained {left}")
    print(f"no display: exit {r.returncode}: {lines[-1] if lines else ''}")
    return failures


def around(program, out_dir):
    """Screens around the level, reached through the game's own pointer with --taps, each PNG kept
    in OUT_DIR and checked on a few regions. Canvas units are those of the 1080 x 1920 layout,
    from the screen's centre, y up."""
    os.makedirs(out_dir, exist_ok=True)
    failures = []
    fixed = ["--frame-time", "0.016667"]

    def shot(name, args, level=1):
        path = os.path.join(out_dir, f"around_{name}.png")
        if os.path.exists(path):
            os.remove(path)
        data = fresh_data_dir()
        frames = [] if "--frames" in args else ["--frames", "1"]  # the shot once the taps are played
        r = run(program, ["--level-number", str(level)] + fixed + frames + args + ["--screenshot", path], data,
                timeout=60)
        shutil.rmtree(data, ignore_errors=True)
        if r.returncode != 0:
            failures.append(f"{name}: exit {r.returncode}: {r.stderr.strip()}")
            return None
        width, height, pixels = read_png_rgba(path)
        scale = width / 1080.0
        print(f"{name}: {width} x {height}, {path}")

        def at(x, y):
            px = int(round(width / 2 + x * scale))
            py = int(round(height / 2 - y * scale))
            return pixels[max(0, min(height - 1, py)) * width + max(0, min(width - 1, px))][:3]

        def count(box, test):
            (x0, y0), (x1, y1) = box
            n = 0
            for py in range(int(height / 2 - y1 * scale), int(height / 2 - y0 * scale)):
                for px in range(int(width / 2 + x0 * scale), int(width / 2 + x1 * scale)):
                    if test(pixels[py * width + px][:3]):
                        n += 1
            return n

        def region(box):
            (x0, y0), (x1, y1) = box
            return [pixels[py * width + px][:3] for py in range(int(height / 2 - y1 * scale), int(height / 2 - y0 * scale))
                    for px in range(int(width / 2 + x0 * scale), int(width / 2 + x1 * scale))]
        return at, count, region

    def near(c, ref, tolerance=40):
        return all(abs(a - b) <= tolerance for a, b in zip(c, ref))

    def green(c):
        return c[1] > c[0] + 50 and c[1] > c[2] + 30

    def white(c):
        return min(c) > 225

    def check(name, ok, what):
        if not ok:
            failures.append(f"{name}: {what}")

    # The loading screen: its purple background, the name in white, a bar partly filled.
    loading = shot("loading", ["--frames", "20"])
    if loading:
        at, count, _ = loading
        purple = (102, 77, 158)
        check("loading", near(at(-500, -900), purple) and near(at(500, 900), purple), f"background {at(-500, -900)}")
        check("loading", count(((-400, 90), (400, 170)), white) > 200, "no white name in the middle")
        bar = count(((-320, -330), (320, -270)), lambda c: c[0] > 200 and c[1] > 160 and c[2] < 140)
        check("loading", 0 < bar < count(((-320, -330), (320, -270)), lambda c: True) * 0.9, f"bar pixels {bar}")
    # A level change from the developer panel, shot while the cover fades in over level 1.
    before = shot("splash_before", ["--dev-panel", "--taps", "key:D Controls/Close wait:9"])
    splash = shot("splash", ["--dev-panel", "--taps", "key:D Level1 wait:9"])
    if before and splash:
        blue_clear, blue_veiled = before[0](-250, -420), splash[0](-250, -420)
        cover = (102, 77, 158)
        dist = lambda a, b: sum((x - y) ** 2 for x, y in zip(a, b))
        check("splash", dist(blue_veiled, cover) < dist(blue_clear, cover) * 0.8 and not near(blue_veiled, cover, 12),
              f"the board is not half covered: {blue_clear} -> {blue_veiled}")
    # The settings pop-up as it opens (on, on, off) and after each switch is flipped.
    states = [("settings_open", "Settings wait:20", (True, True, False)),
              ("settings_flipped", "Settings Sound/Switch Vibration/Switch ColorBlind/Switch wait:20", (False, False, True))]
    for name, taps, expected in states:
        result = shot(name, ["--taps", taps])
        if not result:
            continue
        at, count, _ = result
        check(name, near(at(-300, 150), (255, 247, 252), 25), f"no window behind the switches: {at(-300, 150)}")
        for row, y, on in zip(("sound", "vibration", "symbols"), (210, 60, -90), expected):
            left, right = at(155, y), at(305, y)
            shown = green(left) and white(right)
            off = white(left) and not green(right)
            check(name, shown if on else off, f"{row} switch should be {'on' if on else 'off'}: {left} {right}")
        check(name, count(((280, 800), (540, 960)), lambda c: c[0] > 200 and c[1] > 150 and c[2] < 100) < 40,
              "the coins counter stays up behind the pop-up")
    # The developer panel: a button per level in rows, the coin, pause and close buttons.
    dev = shot("devpanel", ["--dev-panel", "--taps", "key:D wait:10"])
    if dev:
        at, count, _ = dev
        button = (115, 158, 255)
        # Whole boxes rather than points: the labels' rims would decide a point on a letter.
        row = count(((-420, 700), (420, 760)), lambda p: near(p, button, 50))
        check("devpanel", row > 400, f"no first row of level buttons: {row} button pixels")
        pause = count(((-330, -820), (-70, -760)), lambda p: near(p, (255, 158, 64), 60))
        check("devpanel", pause > 100, f"no pause button: {pause} button pixels")
    # Colour-blind symbols: white shapes on the jellies' tops, none with the switch off.
    board = ((-480, -500), (480, 500))
    plain = shot("symbols_off", ["--taps", "Settings Holder/Close wait:20"], level=5)
    marked = shot("symbols_on", ["--taps", "Settings ColorBlind/Switch Holder/Close wait:20"], level=5)
    if plain and marked:
        a, b = plain[1](board, white), marked[1](board, white)
        check("symbols", b > a + 400, f"white pixels on the board {a} without symbols, {b} with them")
        # The goal icons sit on a white panel: count what the symbols change there.
        goals = ((-100, 580), (350, 690))
        changed = sum(1 for p, q in zip(plain[2](goals), marked[2](goals)) if sum(abs(x - y) for x, y in zip(p, q)) > 60)
        check("symbols", changed > 100, f"the symbols change {changed} pixels of the goal icons")
    return failures


def main():
    under_xvfb()
    command = sys.argv[1]
    if command == "smoke":
        failures = smoke(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif command == "same-board":
        failures = same_board(sys.argv[2], sys.argv[3], sys.argv[4])
    elif command == "bad-input":
        failures = bad_input(sys.argv[2], sys.argv[3])
    elif command == "around":
        failures = around(sys.argv[2], sys.argv[3])
    else:
        print(f"unknown command {command}")
        return 2
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
