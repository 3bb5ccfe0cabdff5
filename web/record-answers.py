#!/usr/bin/env python3
"""Writes the compiler questions a CMake configure answered (its check results) as a CMake
initial cache, so that a later configure of the same library with the same emscripten skips them.

    record-answers.py CMakeCache.txt > NAME.cmake

Each answer is a CMakeCache entry of type INTERNAL that CMake's check modules wrote: their help
text begins with "Have " (include, symbol, function, library checks), "Test " (source compiles,
runs, compiler flags), "Result of " (try_compile and try_run results) or "CHECK_TYPE_SIZE:".
Answers that name a path belong to one machine's folders and are left out."""
import re
import sys

ANSWER_HELP = ("Have ", "Test ", "Result of ", "CHECK_TYPE_SIZE:")
ENTRY = re.compile(r"^([A-Za-z0-9_.+-]+):INTERNAL=(.*)$")


def answers(lines):
    help_text = ""
    for line in lines:
        line = line.rstrip("\n")
        if line.startswith("//"):
            help_text = line[2:]
            continue
        match = ENTRY.match(line)
        if match and help_text.startswith(ANSWER_HELP) and "/" not in match.group(2):
            yield match.group(1), match.group(2), help_text
        help_text = ""


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("$", "\\$") + '"'


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: record-answers.py CMakeCache.txt")
    with open(sys.argv[1], encoding="utf-8") as cache:
        found = sorted(answers(cache))
    if not found:
        sys.exit(f"{sys.argv[1]}: no check results in it")
    print("# Check results of a full configure with this folder's emscripten, written by")
    print("# web/record-answers.py (FRONTLINE_WEB_RECORD=1 cmake/deps.sh web records them anew).")
    for name, value, help_text in found:
        print(f"set({name} {quoted(value)} CACHE INTERNAL {quoted(help_text)})")


main()
