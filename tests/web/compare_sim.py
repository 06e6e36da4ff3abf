#!/usr/bin/python3
"""Holds the WebAssembly simulator (run under node) to the native one: the same arguments must
give the same bytes on stdout and the same exit status. Usage:
compare_sim.py NATIVE_SIM WEB_SIM_JS -- SIM_ARGS...
With SIM_ARGS "--level-number N --solution LEVEL_FILE" the level's checked-in move list from
tests/levels/solutions.json is played and must win."""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))


def main():
    native, web = sys.argv[1], sys.argv[2]
    args = sys.argv[sys.argv.index("--") + 1:]
    expect_win = False
    if "--solution" in args:
        at = args.index("--solution")
        with open(os.path.join(HERE, "..", "levels", "solutions.json")) as f:
            moves = json.load(f)[args[at + 1]]
        args = args[:at] + ["--moves", moves] + args[at + 2:]
        expect_win = True
    if not os.path.exists(native):
        print(f"native simulator {native} is missing: build the Release configuration first", file=sys.stderr)
        return 1
    env = dict(os.environ, WOBBLEGRID_CONTENT=CONTENT)
    a = subprocess.run([native] + args, capture_output=True, timeout=60, env=env)
    b = subprocess.run(["node", web] + args, capture_output=True, timeout=60, env=env)
    if a.returncode != b.returncode:
        print(f"exit status: native {a.returncode}, web {b.returncode}\n{b.stderr.decode()}", file=sys.stderr)
        return 1
    if a.stdout != b.stdout:
        x, y = a.stdout.decode().splitlines(), b.stdout.decode().splitlines()
        for i, (p, q) in enumerate(zip(x, y)):
            if p != q:
                print(f"traces differ at line {i + 1}:\n  native: {p}\n  web:    {q}", file=sys.stderr)
                break
        else:
            print(f"traces differ in length: native {len(x)} lines, web {len(y)}", file=sys.stderr)
        return 1
    if a.returncode != 0 and a.stderr != b.stderr:
        print(f"error lines differ:\n  native: {a.stderr.decode()}  web:    {b.stderr.decode()}", file=sys.stderr)
        return 1
    if expect_win and json.loads(a.stdout)["outcome"] != "won":
        print("the solution no longer wins", file=sys.stderr)
        return 1
    print(f"identical ({len(a.stdout)} bytes, exit {a.returncode})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
