#!/usr/bin/env python3
"""Runs one of the build's checks on a fixture made to break it, and passes only when the check
fails with exactly the expected problems: each line of EXPECTED begins exactly one problem line
of the check's output, and every problem line begins with one of them. A check that stops for
another reason, misses a break or names something the fixture does not break fails the test.

    expect_problems.py --problem REGEX --expected EXPECTED -- COMMAND...

REGEX tells the check's problem lines from the rest of its output.
"""
import argparse
import re
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--problem", required=True)
    parser.add_argument("--expected", required=True)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    expected = [line for line in open(args.expected).read().splitlines()
                if line and not line.startswith("#")]
    run = subprocess.run(args.command, capture_output=True, text=True)
    output = run.stdout + run.stderr
    problems = [line for line in output.splitlines() if re.match(args.problem, line)]
    failures = []
    if run.returncode == 0:
        failures.append("the check passed the fixture")
    for want in expected:
        matching = [line for line in problems if line.startswith(want)]
        if len(matching) != 1:
            failures.append(f"{len(matching)} problem lines begin with: {want}")
    for line in problems:
        if not any(line.startswith(want) for want in expected):
            failures.append(f"a problem the fixture does not have: {line}")
    if failures:
        print(output, file=sys.stderr)
        for failure in failures:
            print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    print(f"the check failed the fixture with the {len(expected)} problems expected")


if __name__ == "__main__":
    main()
