#!/usr/bin/python3
"""Plays one scenario through wobblegrid-sim: a list of runs that share one stored-preferences file
(so a replay, a restart or the next level is the next run). Every trace is validated against the
schema and compared with its golden trace. Usage:
  run_scenario.py SIM SCHEMA SCENARIO.json
A scenario file:
  { "runs": [ { "args": ["--level", "@TESTS/levels/win.json", "--prefs", "@PREFS", "--moves", "R0+1"],
                "golden": "golden/win.json", "exit": 0, "stderrLines": null } ] }
@PREFS becomes the shared prefs file, @TESTS the folder of this script, @CONTENT the shipped content.
A run may also list "expectEvents": [ { "step": "initial" or a step index, "event": {...} } ]: that
state's events must include one holding every given key with the given value, so the point of a
golden trace is checked by name and survives a rewrite of the golden.
Set UPDATE_GOLDEN=1 to rewrite the golden traces instead of comparing them."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

import jsonschema

HERE = os.path.dirname(os.path.abspath(__file__))


def valid(validator, trace, where):
    errors = sorted(validator.iter_errors(trace), key=lambda e: list(e.path))
    for e in errors[:5]:
        print(f"{where}: schema: {list(e.path)}: {e.message}", file=sys.stderr)
    return not errors


def expected_events_ok(trace, expectations, where):
    for expect in expectations:
        step = expect["step"]
        state = trace["initial"] if step == "initial" else trace["steps"][step]
        wanted = expect["event"]
        if not any(all(e.get(k) == v for k, v in wanted.items()) for e in state["events"]):
            print(f"{where}: step {step} has no event {json.dumps(wanted)}; its events:\n" +
                  json.dumps(state["events"], indent=1), file=sys.stderr)
            return False
    return True


def loop_index_ok(trace, level, content, where):
    """The list replays from loopLevelsFromLevel once the last level is passed."""
    with open(os.path.join(HERE, content, "settings", "GameSettings.json")) as f:
        settings = json.load(f)["levelSettings"]
    count, loop = len(settings["levels"]), settings["loopLevelsFromLevel"]
    index = level - 1 if level <= count else (loop - 1) + (level - 1 - (loop - 1)) % (count - (loop - 1))
    if trace["config"]["level"] != level or trace["config"]["levelIndex"] != index:
        print(f"{where}: level {level} should play list index {index}, got {trace['config']}", file=sys.stderr)
        return False
    return True


def comparable(trace):
    """What must not depend on the frame time: every state after every step."""
    keys = ("board", "goals", "movesLeft", "outcome", "rockets")
    states = [trace["initial"]] + trace["steps"]
    return [{k: s[k] for k in keys} for s in states] + [trace["outcome"], trace["coins"], trace["prefs"]]


def same_across_frame_times(sim, validator, args, env, reference, where):
    for frame_time in ("0.0333333", "0.00833333"):
        p = subprocess.run([sim] + args + ["--frame-time", frame_time], capture_output=True, text=True,
                           timeout=600, env=env, cwd=HERE)
        if p.returncode != 0:
            print(f"{where} at {frame_time} s: exit {p.returncode}\n{p.stderr}", file=sys.stderr)
            return False
        trace = json.loads(p.stdout)
        if not valid(validator, trace, where):
            return False
        if comparable(trace) != comparable(reference):
            print(f"{where}: the result at frame time {frame_time} s differs from 1/60 s:\n" +
                  json.dumps(comparable(trace), indent=1) + "\nvs\n" + json.dumps(comparable(reference), indent=1),
                  file=sys.stderr)
            return False
    return True


def main():
    sim, schema_path, scenario_path = sys.argv[1:4]
    sim = os.path.abspath(sim)
    with open(schema_path) as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    with open(scenario_path) as f:
        scenario = json.load(f)
    base = os.path.dirname(os.path.abspath(scenario_path))
    tmp = tempfile.mkdtemp(prefix="wg-scenario-")
    # Paths are relative to this folder (the simulator runs here), so traces do not depend on
    # where the checkout lives.
    content = os.path.join("..", "..", "content")
    try:
        prefs = os.path.join(tmp, "prefs.json")
        for i, run in enumerate(scenario["runs"]):
            args = [x.replace("@PREFS", prefs).replace("@TESTS", ".").replace("@CONTENT", content)
                    for x in run["args"]]
            env = dict(os.environ, WOBBLEGRID_DATA_DIR=tmp)
            p = subprocess.run([sim] + args, capture_output=True, text=True, timeout=600, env=env, cwd=HERE)
            where = f"run {i + 1} ({' '.join(run['args'])})"
            expect = run.get("exit", 0)
            if p.returncode != expect:
                print(f"{where}: exit {p.returncode}, expected {expect}\n{p.stderr}", file=sys.stderr)
                return 1
            lines = [l for l in p.stderr.splitlines() if l.strip()]
            if run.get("stderrLines") is not None and len(lines) != run["stderrLines"]:
                print(f"{where}: expected {run['stderrLines']} stderr line(s), got:\n{p.stderr}", file=sys.stderr)
                return 1
            if expect != 0 or "--check" in args:
                # --check reports its findings on stdout; a failed run prints nothing there.
                if "--check" not in args and p.stdout.strip():
                    print(f"{where}: nothing may reach stdout on an error", file=sys.stderr)
                    return 1
                continue
            trace = json.loads(p.stdout)
            if not valid(validator, trace, where):
                return 1
            if "expectLoopIndexFor" in run and not loop_index_ok(trace, run["expectLoopIndexFor"], content, where):
                return 1
            if not expected_events_ok(trace, run.get("expectEvents", []), where):
                return 1
            if run.get("sameAcrossFrameTimes") and not same_across_frame_times(sim, validator, args, env, trace, where):
                return 1
            golden = run.get("golden")
            if not golden:
                continue
            golden = os.path.join(base, golden)
            if os.environ.get("UPDATE_GOLDEN") == "1":
                os.makedirs(os.path.dirname(golden), exist_ok=True)
                with open(golden, "w") as f:
                    json.dump(trace, f, indent=1, sort_keys=True)
                    f.write("\n")
                continue
            with open(golden) as f:
                expected = json.load(f)
            if expected != trace:
                print(f"{where}: trace differs from {golden}; got:\n" + json.dumps(trace, indent=1, sort_keys=True),
                      file=sys.stderr)
                return 1
        return 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
