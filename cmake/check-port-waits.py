#!/usr/bin/env python3
"""Checks, over the native build's objects of the game, a waiting rule that the browser build
depends on (screens/PortDuties.h), and stops the build naming the function that breaks it:
every function that calls screenFlip or screenRest (pointers, so that tests can swap them) is
named by a pattern of web/asyncify-add.json: the browser build can suspend the game inside such
a call only then, and would otherwise hang there without a word. (That the game waits in no
other way is checked over its sources, by cmake/check-game-waits.py.)

    check-port-waits.py --list web/asyncify-add.json --stamp FILE OBJECT...

The objects are read with objdump: a function's code that refers to one of these symbols is
one that calls it (the pointers are loaded to be called). The native build inlines less than
the browser's link-time optimisation, never more across files, so a caller found here is one
the list must name. Patterns match a whole demangled name, `*` standing for anything, as
emscripten matches them.
"""
import argparse
import fnmatch
import json
import re
import subprocess
import sys

SEAMS = {"screenFlip", "screenRest"}

FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")
RELOCATION = re.compile(r"^\s+[0-9a-f]+: R_\S+\s+(\S+?)(?:[-+]0x[0-9a-f]+)?$")


def references(obj):
    """(function, symbol) for every relocation in the code of OBJ."""
    text = subprocess.run(["objdump", "-dr", "-C", "--no-show-raw-insn", obj],
                          capture_output=True, text=True, check=True).stdout
    function = None
    for line in text.splitlines():
        if m := FUNCTION.match(line):
            function = m.group(1)
        elif function and (m := RELOCATION.match(line)):
            yield function, m.group(1).split("@")[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", required=True)
    parser.add_argument("--stamp", required=True)
    parser.add_argument("objects", nargs="+")
    args = parser.parse_args()
    patterns = json.load(open(args.list))
    unlisted = set()
    for obj in args.objects:
        for function, symbol in references(obj):
            if symbol in SEAMS and not any(fnmatch.fnmatchcase(function, p) for p in patterns):
                unlisted.add(f"{function} calls {symbol}")
    for problem in sorted(unlisted):
        print(f"{args.list}: no pattern names {problem}: the browser build would hang there",
              file=sys.stderr)
    if unlisted:
        sys.exit(1)
    open(args.stamp, "w").write("the game's waits keep the ports' rules\n")


if __name__ == "__main__":
    main()
