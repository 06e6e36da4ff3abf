#!/usr/bin/python3
"""Proves one shipped level winnable: plays its checked-in move list through the simulator as the
player meets it (the level number N, the default seed) and expects a win, and runs the content
checks expecting a clean level. Usage: play_level.py SIM N LEVEL_FILE (relative to content/)
[--solver SOLVER]: with a solver, the move list is the one it finds, which proves the solver's lists
replay through the simulator."""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))


def fail(message):
    print(message, file=sys.stderr)
    return 1


def main():
    sim, number, level_file = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if len(sys.argv) > 5 and sys.argv[4] == "--solver":
        found = subprocess.run([sys.argv[5], "--content", CONTENT, "--level-number", str(number), "--seconds", "20",
                                "--no-first-moves", os.path.join(CONTENT, level_file)],
                               capture_output=True, text=True, timeout=60)
        if found.returncode != 0:
            return fail(f"{level_file}: solver exit {found.returncode}\n{found.stdout}{found.stderr}")
        moves = json.loads(found.stdout)["moves"]
    else:
        with open(os.path.join(HERE, "solutions.json")) as f:
            solutions = json.load(f)
        if level_file not in solutions:
            return fail(f"{level_file}: no move list in tests/levels/solutions.json")
        moves = solutions[level_file]

    check = subprocess.run([sim, "--check", os.path.join(CONTENT, level_file)], capture_output=True, text=True,
                           timeout=30)
    if check.returncode != 0:
        return fail(f"{level_file}: --check exit {check.returncode}\n{check.stdout}{check.stderr}")
    if "warning" in check.stdout:
        return fail(f"{level_file}: the level has warnings\n{check.stdout}")

    env = dict(os.environ, WOBBLEGRID_CONTENT=CONTENT)
    play = subprocess.run([sim, "--content", CONTENT, "--level-number", str(number), "--moves", moves],
                          capture_output=True, text=True, timeout=60, env=env)
    if play.returncode != 0:
        return fail(f"{level_file}: simulator exit {play.returncode}\n{play.stderr}")
    trace = json.loads(play.stdout)
    if trace["config"]["levelFile"] != level_file:
        return fail(f"{level_file}: level number {number} plays {trace['config']['levelFile']}")
    if trace["outcome"] != "won":
        last = trace["steps"][-1] if trace["steps"] else trace["initial"]
        return fail(f"{level_file}: outcome {trace['outcome']} after {len(trace['steps'])} move(s); "
                    f"goals {last['goals']}, moves left {last['movesLeft']}")
    print(f"{level_file}: won in {len(trace['steps'])} move(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
