#!/usr/bin/python3
"""Builds the shipped levels from the table below and proves each one winnable.

For every level: a random field and refill patterns are drawn from the level's seed under the
content rules (each same-coloured region of a block is a rectangle, no colour touches itself across
a block border at the start, holes only where every block line stays unbroken); the solver then
searches with a generous move budget, the move limit is set from the length it found plus the
level's slack, and a second solver run within that limit records the winning move list and how many
first moves still win. Levels whose goals the search cannot reach are redrawn with the next seed.

Usage: make_levels.py BUILD_DIR [LEVEL_NUMBER ...]
       make_levels.py BUILD_DIR --figures [LEVEL_NUMBER ...]   (only remeasure the first-move figure)
Writes content/levels/NNN.json, tests/levels/solutions.json and tools/levels/figures.json."""
import json
import math
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor, as_completed

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
COLORS = ["red", "blue", "green", "yellow", "purple"]

# n, block width, block columns x rows, colours, holes (block row, column), locked rows / columns,
# goals, move factor and extra moves over the solver's length, difficulty.
def L(n, bw, cols, rows, colors, goals, factor, extra, holes=(), lrows=(), lcols=(), split=2):
    return dict(n=n, bw=bw, cols=cols, rows=rows, colors=colors, goals=goals, factor=factor, extra=extra,
                holes=list(holes), lrows=list(lrows), lcols=list(lcols), split=split)

CORNERS5 = [(0, 0), (0, 4), (4, 0), (4, 4)]
LEVELS = [
    # Teaching: small boards, one colour to chase, plenty of moves.
    L(1, 2, 2, 2, 3, {"red": 3}, 2.0, 5),
    L(2, 2, 3, 2, 3, {"blue": 5}, 2.0, 5),
    L(3, 2, 3, 3, 4, {"red": 5, "green": 4}, 1.8, 5),
    L(4, 2, 3, 3, 4, {"purple": 6}, 1.8, 4),                      # rockets start here
    L(5, 2, 3, 3, 4, {"red": 6, "blue": 5}, 1.8, 4, lrows=[1]),   # first locked row
    L(6, 2, 4, 3, 4, {"yellow": 7, "green": 5}, 1.7, 4, holes=[(0, 0), (2, 3)]),
    L(7, 3, 2, 2, 4, {"blue": 6}, 1.7, 4),                        # first 3-wide blocks
    L(8, 2, 4, 4, 4, {"red": 8, "yellow": 6}, 1.6, 4, lcols=[2]),
    L(9, 3, 3, 2, 4, {"green": 7, "purple": 6}, 1.6, 3),
    L(10, 2, 4, 4, 4, {"red": 6, "blue": 6, "green": 6}, 1.6, 3, holes=[(0, 0), (0, 3), (3, 0), (3, 3)]),
    # Testing: more colours, three goals, locks and holes together.
    L(11, 2, 5, 4, 5, {"purple": 8, "yellow": 8}, 1.5, 3),
    L(12, 3, 3, 3, 4, {"red": 8, "green": 7}, 1.5, 3, lrows=[1]),
    L(13, 2, 4, 5, 4, {"blue": 10, "red": 8}, 1.5, 3, holes=[(4, 0), (4, 3)], lcols=[0]),
    L(14, 2, 5, 5, 5, {"green": 8, "yellow": 7, "red": 6}, 1.5, 3, holes=CORNERS5),
    L(15, 3, 3, 3, 5, {"blue": 8, "purple": 7}, 1.5, 2, holes=[(0, 0)]),
    L(16, 2, 4, 4, 5, {"red": 10, "blue": 8}, 1.45, 2, lrows=[0], lcols=[3]),
    L(17, 3, 4, 3, 4, {"yellow": 10, "green": 8, "purple": 6}, 1.45, 2),
    L(18, 2, 5, 4, 5, {"purple": 10, "red": 9}, 1.45, 2, holes=[(0, 0), (0, 1)]),
    L(19, 3, 3, 4, 5, {"blue": 9, "yellow": 8}, 1.4, 2, lcols=[1]),
    L(20, 2, 5, 5, 5, {"red": 12, "green": 10}, 1.4, 2, lrows=[2]),
    L(21, 3, 4, 4, 4, {"purple": 12, "blue": 10}, 1.4, 2, holes=[(0, 0), (3, 3)]),
    L(22, 2, 4, 5, 5, {"yellow": 10, "red": 8, "blue": 8}, 1.4, 2, lcols=[1, 2]),
    L(23, 3, 5, 4, 5, {"green": 12, "purple": 10}, 1.35, 2, holes=[(0, 0), (0, 4)]),
    L(24, 2, 5, 5, 5, {"blue": 12, "yellow": 10, "purple": 8}, 1.35, 2, holes=CORNERS5, lrows=[0]),
    L(25, 3, 4, 4, 5, {"red": 12, "green": 10}, 1.35, 2, lrows=[1], lcols=[2]),
    L(26, 2, 5, 4, 5, {"purple": 14, "blue": 12}, 1.3, 2, holes=[(3, 0), (3, 4)]),
    L(27, 3, 5, 5, 4, {"yellow": 14, "red": 12}, 1.3, 2, holes=CORNERS5),
    L(28, 2, 5, 5, 5, {"green": 12, "red": 12, "yellow": 10}, 1.3, 2, lcols=[2]),
    L(29, 3, 4, 5, 5, {"blue": 13, "purple": 11}, 1.3, 1, lrows=[2]),
    L(30, 2, 5, 5, 5, {"red": 15, "blue": 13}, 1.25, 1, holes=[(0, 0), (4, 4)], lrows=[4]),
    L(31, 3, 5, 5, 5, {"green": 13, "yellow": 12, "purple": 10}, 1.25, 1, holes=CORNERS5),
    L(32, 2, 5, 5, 5, {"purple": 16, "yellow": 14}, 1.25, 1, lrows=[1], lcols=[3]),
    L(33, 3, 5, 4, 5, {"red": 14, "blue": 12, "green": 10}, 1.2, 1, lcols=[0]),
    L(34, 2, 5, 5, 5, {"blue": 16, "green": 14, "red": 12}, 1.2, 1, holes=[(0, 0), (0, 1), (4, 3), (4, 4)]),
    L(35, 3, 5, 5, 5, {"yellow": 16, "purple": 14}, 1.2, 1, lrows=[0], lcols=[4]),
    L(36, 3, 5, 5, 5, {"red": 15, "blue": 14, "green": 12}, 1.15, 1, holes=CORNERS5, lrows=[2]),
]


def layouts(rng, bw, x0, y0, w, h, depth):
    """A guillotine split of a w x h rectangle into rectangles (cells of one rectangle share a region)."""
    stop = rng.random() < (0.25 + 0.25 * depth)
    if (w == 1 and h == 1) or stop:
        return [(x0, y0, w, h)]
    vertical = w > 1 and (h == 1 or rng.random() < 0.5)
    if vertical:
        cut = rng.randint(1, w - 1)
        return layouts(rng, bw, x0, y0, cut, h, depth + 1) + layouts(rng, bw, x0 + cut, y0, w - cut, h, depth + 1)
    cut = rng.randint(1, h - 1)
    return layouts(rng, bw, x0, y0, w, cut, depth + 1) + layouts(rng, bw, x0, y0 + cut, w, h - cut, depth + 1)


def random_block(rng, bw, colors):
    rects = layouts(rng, bw, 0, 0, bw, bw, 0)
    block = [[None] * bw for _ in range(bw)]
    for (x, y, w, h) in rects:
        color = rng.choice(colors)
        for i in range(y, y + h):
            for j in range(x, x + w):
                block[i][j] = color
    return block


def regions_are_rectangles(block):
    n = len(block)
    seen = [[False] * n for _ in range(n)]
    for r in range(n):
        for c in range(n):
            if seen[r][c]:
                continue
            color, stack, cells = block[r][c], [(r, c)], []
            seen[r][c] = True
            while stack:
                y, x = stack.pop()
                cells.append((y, x))
                for ny, nx in ((y - 1, x), (y + 1, x), (y, x - 1), (y, x + 1)):
                    if 0 <= ny < n and 0 <= nx < n and not seen[ny][nx] and block[ny][nx] == color:
                        seen[ny][nx] = True
                        stack.append((ny, nx))
            ys = [p[0] for p in cells]
            xs = [p[1] for p in cells]
            if (max(ys) - min(ys) + 1) * (max(xs) - min(xs) + 1) != len(cells):
                return False
    return True


def make_field(rng, plan, colors):
    bw, cols, rows = plan["bw"], plan["cols"], plan["rows"]
    holes = set(map(tuple, plan["holes"]))
    blocks = {}
    for br in range(rows):
        for bc in range(cols):
            if (br, bc) in holes:
                continue
            for _ in range(400):
                b = random_block(rng, bw, colors)
                if not regions_are_rectangles(b):
                    continue
                left, up = blocks.get((br, bc - 1)), blocks.get((br - 1, bc))
                if left and any(left[i][bw - 1] == b[i][0] for i in range(bw)):
                    continue
                if up and any(up[bw - 1][j] == b[0][j] for j in range(bw)):
                    continue
                blocks[(br, bc)] = b
                break
            else:
                return None
    field = [["nan"] * (cols * bw) for _ in range(rows * bw)]
    for (br, bc), b in blocks.items():
        for i in range(bw):
            for j in range(bw):
                field[br * bw + i][bc * bw + j] = b[i][j]
    used = {c for row in field for c in row if c != "nan"}
    if any(c not in used for c in colors):
        return None
    return field


def make_patterns(rng, plan, colors):
    """Refill patterns: one whole-block jelly of every colour of the level, so that some pattern
    can nearly always sit next to any neighbours without merging at once (patterns of several
    colours offer fewer such choices and let a single move set off endless chains), and a few
    split blocks that bring the goal colours back in smaller pieces."""
    bw = plan["bw"]
    patterns = [[[c] * bw for _ in range(bw)] for c in colors]
    keys = {json.dumps(p) for p in patterns}
    goal_colors = list(plan["goals"])
    while len(patterns) < len(colors) + plan["split"]:
        a = rng.choice(goal_colors)
        b = rng.choice([c for c in colors if c != a])
        cut = rng.randint(1, bw - 1)
        rows = [[a if j < cut else b for j in range(bw)] for _ in range(bw)]
        if rng.random() < 0.5:
            rows = [list(r) for r in zip(*rows)]
        key = json.dumps(rows)
        if key not in keys:
            keys.add(key)
            patterns.append(rows)
    return patterns


def level_json(plan, field, patterns, moves, difficulty):
    bw = plan["bw"]
    return {
        "difficulty": difficulty,
        "maxMovesCount": moves,
        "goals": [{"colorType": c, "value": v} for c, v in plan["goals"].items()],
        "lockedColumnIndexes": plan["lcols"],
        "lockedRowIndexes": plan["lrows"],
        "blockWidth": bw,
        "mainField": {"gridSize": {"x": plan["cols"] * bw, "y": plan["rows"] * bw}, "cells": field},
        "randomColorMatricesInEmptyBlock": [{"gridSize": {"x": bw, "y": bw}, "cells": p} for p in patterns],
    }


def write_level(path, level):
    """One row of cells per line keeps the files readable and their diffs small."""
    def cells(rows, indent):
        return "[\n" + ",\n".join(indent + "  " + json.dumps(r) for r in rows) + "\n" + indent + "]"
    out = ["{",
           f'  "difficulty": {level["difficulty"]},',
           f'  "maxMovesCount": {level["maxMovesCount"]},',
           f'  "goals": {json.dumps(level["goals"])},',
           f'  "lockedColumnIndexes": {json.dumps(level["lockedColumnIndexes"])},',
           f'  "lockedRowIndexes": {json.dumps(level["lockedRowIndexes"])},',
           f'  "blockWidth": {level["blockWidth"]},',
           f'  "mainField": {{ "gridSize": {json.dumps(level["mainField"]["gridSize"])},',
           f'                 "cells": {cells(level["mainField"]["cells"], "                 ")} }},',
           '  "randomColorMatricesInEmptyBlock": [']
    pats = level["randomColorMatricesInEmptyBlock"]
    for i, p in enumerate(pats):
        sep = "," if i + 1 < len(pats) else ""
        out.append(f'    {{ "gridSize": {json.dumps(p["gridSize"])}, "cells": {json.dumps(p["cells"])} }}{sep}')
    out += ["  ]", "}"]
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def run(cmd, timeout=900):
    p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    return p.returncode, p.stdout, p.stderr


def level_colors(plan):
    """The level's palette: its goal colours first, then the others in a fixed order."""
    colors = list(plan["goals"])
    for c in COLORS:
        if len(colors) >= plan["colors"]:
            break
        if c not in colors:
            colors.append(c)
    return colors


def target_length(n):
    """The shortest win the search should find: a couple of moves at first, fifteen or so at the end."""
    low = 2 + (11 * (n - 1)) // 35
    return low, low + 2 + n // 12


def calibrate(sim, solver, plan, field, patterns, difficulty, tmp, log, attempt):
    """Scales the goals until the shortest win the search finds has the level's target length.
    Returns the search result and the goals, or (None, None)."""
    n = plan["n"]
    low, high = target_length(n)
    scale, best = 1.0, (None, None)
    for _ in range(6):
        goals = {c: max(1, round(w * scale)) for c, w in plan["goals"].items()}
        write_level(tmp, level_json(dict(plan, goals=goals), field, patterns, 40, difficulty))
        rc, out, err = run([sim, "--check", tmp])
        if rc != 0 or "clean" not in out:
            log.append(f"attempt {attempt}: check: {out.strip()} {err.strip()}")
            return None, None
        rc, out, err = run([solver, "--level-number", str(n), "--move-limit", "40", "--seconds", "40",
                            "--beam", "16", "--no-first-moves", tmp])
        if rc != 0:
            scale /= 1.3
            continue
        found = json.loads(out)
        best = (found, goals)
        if found["length"] < low:
            scale *= max(1.15, (low / max(1, found["length"])) ** 0.8)
        elif found["length"] > high:
            scale /= 1.2
        else:
            break
    if best[0]:
        log.append(f"attempt {attempt}: goals {best[1]}, search length {best[0]['length']} (target {low}-{high})")
    return best


def build_one(build, plan):
    n = plan["n"]
    sim = os.path.join(build, "app", "wobblegrid-sim")
    solver = os.path.join(build, "tools", "solver", "wobblegrid-solver")
    path = os.path.join(ROOT, "content", "levels", f"{n:03d}.json")
    tmp = os.path.join("/tmp", f"wg-make-level-{os.getpid()}-{n:03d}.json")
    difficulty = round(min(1.0, (n - 1) / (len(LEVELS) - 1) * 1.0), 2)
    colors = level_colors(plan)
    log = []
    for attempt in range(6):
        rng = random.Random(n * 1000 + attempt)
        field = make_field(rng, plan, colors)
        patterns = make_patterns(rng, plan, colors) if field else None
        if not field or not patterns:
            continue
        found, goals = calibrate(sim, solver, plan, field, patterns, difficulty, tmp, log, attempt)
        if not found:
            continue
        limit = max(3, math.ceil(found["length"] * plan["factor"]) + plan["extra"])
        level = level_json(dict(plan, goals=goals), field, patterns, limit, difficulty)
        write_level(tmp, level)
        # The search's own list already wins within the limit; a second search within the limit
        # often finds a shorter one. The first-move figure is measured afterwards (--figures).
        proof = dict(moves=found["moves"], length=found["length"], firstMoves=0, firstMovesWinning=0)
        rc, out, err = run([solver, "--level-number", str(n), "--seconds", "30", "--beam", "24",
                            "--no-first-moves", tmp])
        if rc == 0:
            again = json.loads(out)
            if again["length"] <= proof["length"]:
                proof["moves"], proof["length"] = again["moves"], again["length"]
        write_level(tmp, level)
        os.replace(tmp, path)
        return n, {"moves": proof["moves"], "length": proof["length"], "moveLimit": limit,
                   "searchLength": found["length"], "firstMoves": proof["firstMoves"],
                   "firstMovesWinning": proof["firstMovesWinning"], "seed": n * 1000 + attempt}, log
    return n, None, log


def measure_first_moves(build, n):
    """The difficulty figure of a shipped level, with a longer search per first move than the
    proof run affords."""
    solver = os.path.join(build, "tools", "solver", "wobblegrid-solver")
    path = os.path.join(ROOT, "content", "levels", f"{n:03d}.json")
    rc, out, err = run([solver, "--level-number", str(n), "--seconds", "30", "--beam", "16",
                        "--first-move-seconds", "6", "--first-move-beam", "4", path])
    # Exit 1 (the main search found nothing in its time) still carries the first-move figure.
    return n, (json.loads(out) if rc in (0, 1) and out.strip() else None)


def figures_only(build, numbers, fig_path):
    figures = json.load(open(fig_path))
    with ThreadPoolExecutor(max_workers=15) as pool:
        for n, result in pool.map(lambda k: measure_first_moves(build, k), numbers):
            key = f"levels/{n:03d}.json"
            if result is None or key not in figures:
                print(f"{key}: no figure", file=sys.stderr, flush=True)
                continue
            figures[key]["firstMoves"] = result["firstMoves"]
            figures[key]["firstMovesWinning"] = result["firstMovesWinning"]
            print(f"{key}: {result['firstMovesWinning']}/{result['firstMoves']} first moves win", file=sys.stderr,
                  flush=True)
    with open(fig_path, "w") as f:
        f.write("{\n" + ",\n".join(f'  {json.dumps(k)}: {json.dumps(figures[k])}' for k in sorted(figures)) + "\n}\n")


def main():
    build = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2 and sys.argv[2] == "--figures":
        numbers = [int(a) for a in sys.argv[3:]] or [s["n"] for s in LEVELS]
        figures_only(build, numbers, os.path.join(ROOT, "tools", "levels", "figures.json"))
        return
    wanted = {int(a) for a in sys.argv[2:]}
    plans = [s for s in LEVELS if not wanted or s["n"] in wanted]
    sol_path = os.path.join(ROOT, "tests", "levels", "solutions.json")
    fig_path = os.path.join(ROOT, "tools", "levels", "figures.json")
    solutions = json.load(open(sol_path)) if os.path.exists(sol_path) else {}
    figures = json.load(open(fig_path)) if os.path.exists(fig_path) else {}
    def save():
        # Another run may have written other levels meanwhile.
        for path, mine in ((sol_path, solutions), (fig_path, figures)):
            if os.path.exists(path):
                on_disk = json.load(open(path))
                on_disk.update({k: v for k, v in mine.items() if k in done})
                mine.clear()
                mine.update(on_disk)
        os.makedirs(os.path.dirname(sol_path), exist_ok=True)
        with open(sol_path, "w") as f:
            f.write("{\n" + ",\n".join(f'  {json.dumps(k)}: {json.dumps(solutions[k])}' for k in sorted(solutions)) + "\n}\n")
        with open(fig_path, "w") as f:
            f.write("{\n" + ",\n".join(f'  {json.dumps(k)}: {json.dumps(figures[k])}' for k in sorted(figures)) + "\n}\n")

    done = set()
    with ThreadPoolExecutor(max_workers=min(15, len(plans))) as pool:
        jobs = [pool.submit(build_one, build, s) for s in plans]
        for job in as_completed(jobs):
            n, result, log = job.result()
            key = f"levels/{n:03d}.json"
            for line in log:
                print(f"{key}: {line}", file=sys.stderr, flush=True)
            if result is None:
                print(f"{key}: FAILED", file=sys.stderr, flush=True)
                continue
            solutions[key] = result["moves"]
            figures[key] = result
            done.add(key)
            save()
            print(f"{key}: {result['length']} of {result['moveLimit']} moves, "
                  f"{result['firstMovesWinning']}/{result['firstMoves']} first moves win: {result['moves']}",
                  file=sys.stderr, flush=True)


if __name__ == "__main__":
    main()
