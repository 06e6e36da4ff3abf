#!/usr/bin/env python3
"""The game window's tests, run through the real `wobblegrid` program under Xvfb.

  run_desktop.py smoke WOBBLEGRID OUT_DIR LEVEL...        120 frames and a screenshot per level
  run_desktop.py same-board WOBBLEGRID SIM CASES.json     the window and the simulator agree
  run_desktop.py bad-input WOBBLEGRID OUT_DIR             bad command lines: exit 2, one line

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


def under_xvfb():
    if os.environ.get("WG_UNDER_XVFB") == "1":
        return
    if shutil.which("xvfb-run") is None:
        print("skipped: xvfb-run is not installed (scripts/bootstrap.sh installs it)")
        sys.exit(SKIP)
    env = dict(os.environ, WG_UNDER_XVFB="1")
    sys.exit(subprocess.call(XVFB_ARGS + [sys.executable] + sys.argv, env=env))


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
        r = run(program, ["--level-number", str(level), "--frames", "120", "--screenshot", shot], data)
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


def main():
    under_xvfb()
    command = sys.argv[1]
    if command == "smoke":
        failures = smoke(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif command == "same-board":
        failures = same_board(sys.argv[2], sys.argv[3], sys.argv[4])
    elif command == "bad-input":
        failures = bad_input(sys.argv[2], sys.argv[3])
    else:
        print(f"unknown command {command}")
        return 2
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
