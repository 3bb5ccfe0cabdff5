#!/usr/bin/env python3
"""Stops the build when the game waits in a way its ports cannot take over (screens/PortDuties.h):
the game may wait only through the flip, screenRest and the event queue polled by
takePendingEvent, and has one thread of its own, the picture read-ahead's. A sleep, a blocking
wait, a thread's join or a thread started anywhere else hangs the browser's page without a word,
where it has no threads and gets its turn only in the waits its platform file wraps.

    check-game-waits.py --root ROOT [--stamp FILE] FOLDER...

Reads every source (.cpp, .h) of each FOLDER under ROOT, with comments, strings and character
literals left out, and names each file, line and call that waits otherwise. A folder that is
missing or holds no source is a problem too: a wrong path must not pass for a tree that waits
nowhere. The sources are read rather than the objects so that code the compiler drops or
inlines away (a header's, a branch for one platform) is read all the same.

A call is found by how it is written: a function by its name, called or taken as a pointer
(a wait taken as a pointer is a problem of its own, even where the call is allowed: the browser
build follows direct calls only); a member function (`.join`, `.wait`) when it is called on
anything, named with the object it is called on; a qualified name (`std::thread`) as written.
"""
import argparse
import pathlib
import re
import sys

SLEEP = "a sleep: rest through screenRest"
BLOCKING = "a blocking wait: poll the event queue through takePendingEvent"
JOIN = "a wait for a thread's end: the game has no thread but the picture read-ahead's"
THREAD = "a thread of the game's own: the picture read-ahead's is its one"
POINTER = "a wait taken as a pointer: call it directly, the browser build follows direct calls only"

# The ways to wait that the ports do not take over, by how they are written.
WAITS = {
    **dict.fromkeys(["sleep", "usleep", "nanosleep", "clock_nanosleep", "thrd_sleep", "sleep_for",
                     "sleep_until", "this_thread::yield", "sched_yield", "Sleep", "SleepEx",
                     "emscripten_sleep", "SDL_Delay", "al_rest"], SLEEP),
    **dict.fromkeys(["al_wait_for_event", "al_wait_for_event_timed", "al_wait_for_event_until",
                     "al_wait_for_vsync", "al_wait_cond", "al_wait_cond_until",
                     "pthread_cond_wait", "pthread_cond_timedwait", "WaitForSingleObject",
                     "WaitForMultipleObjects", ".wait", ".wait_for", ".wait_until"], BLOCKING),
    **dict.fromkeys([".join", "pthread_join", "thrd_join", "al_join_thread"], JOIN),
    **dict.fromkeys(["std::thread", "std::jthread", "std::async", "pthread_create", "thrd_create",
                     "al_create_thread", "al_run_detached_thread", "CreateThread",
                     "_beginthreadex"], THREAD),
}

# The ways the game may wait, and the calls that wait for a file in the browser: each is fine
# called, and a hang in the browser when called through a pointer (so are the sleeps above).
DIRECT_ONLY = {"screenFlip", "screenRest", "flipScreen", "al_flip_display", "takePendingEvent",
               "al_is_event_queue_empty", "fopen", "al_load_bitmap", "al_load_font",
               "al_load_ttf_font", "al_load_audio_stream", "al_load_sample"}

# The game's own waits of these kinds, each allowed in one file only, by the call as written.
ALLOWED = {
    # takePendingEvent takes an event only once al_is_event_queue_empty has seen one queued.
    ("app/EventDrain.cpp", "al_wait_for_event"),
    # screenRest is al_rest, the call every build wraps (the tests swap the pointer).
    ("screens/ScreenDrawing.cpp", "al_rest"),
    # The picture read-ahead: its thread, the taker's wait for a picture the thread is reading,
    # and the wait for the thread's end. In the browser, which has no threads, the batch stays
    # empty and none of them happens.
    ("loading/PictureReadAhead.h", "std::thread"),
    ("loading/PictureReadAhead.cpp", "std::thread"),
    ("loading/PictureReadAhead.cpp", "readOne.wait"),
    ("loading/PictureReadAhead.cpp", "worker.join"),
}

SOURCE_SUFFIXES = {".cpp", ".h"}

# One token at a time: what is not code (comments, strings, character literals, numbers with
# their digit separators) is matched whole, before what is.
TOKEN = re.compile(r"""
    (?P<skip>/\*.*?\*/ | //[^\n]*
      | R"(?P<delimiter>[^(\s]*)\(.*?\)(?P=delimiter)"
      | "(?:[^"\\\n]|\\.)*" | '(?:[^'\\\n]|\\.)*'
      | \.?\d(?:[eEpP][+-]|[\w.'])*)
    | (?P<name>[A-Za-z_]\w*)
    | (?P<punctuation>::|->|\S)
    """, re.VERBOSE | re.DOTALL)


def tokens(text):
    """(line, token) for each name and punctuation of TEXT's code."""
    line, counted = 1, 0
    for m in TOKEN.finditer(text):
        line += text.count("\n", counted, m.start())
        counted = m.start()
        if m.lastgroup != "skip":
            yield line, m.group(m.lastgroup)


def waits(text):
    """(line, call as written, kind) for each way to wait in TEXT."""
    code = list(tokens(text))
    words = [t for _, t in code]
    for i, (line, word) in enumerate(code):
        before = words[i - 1] if i > 0 else ""
        if before in (".", "->"):
            called = i + 1 < len(words) and words[i + 1] == "("
            if called and "." + word in WAITS:
                owner = words[i - 2] if i > 1 and re.fullmatch(r"\w+", words[i - 2]) else ""
                yield line, f"{owner}{before}{word}", WAITS["." + word]
            continue
        # The name with the qualifiers written before it: std::this_thread::sleep_for.
        start = i
        while start >= 2 and words[start - 1] == "::" and re.fullmatch(r"\w+", words[start - 2]):
            start -= 2
        written = "".join(words[start:i + 1])
        parts = written.split("::")
        called = i + 1 < len(words) and words[i + 1] == "("
        if not called and (word in DIRECT_ONLY or word in WAITS):
            yield line, written, POINTER
            continue
        for key in (word, "::".join(parts[-2:])):
            if key in WAITS:
                yield line, written, WAITS[key]
                break


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--stamp")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    problems = []
    for folder in args.folders:
        sources = sorted(p for p in (root / folder).glob("*") if p.suffix in SOURCE_SUFFIXES)
        if not sources:
            problems.append(f"{folder}/: nothing to read: no source of the game is there")
        for source in sources:
            name = source.relative_to(root).as_posix()
            for line, call, kind in waits(source.read_text(encoding="utf-8")):
                if kind == POINTER or (name, call) not in ALLOWED:
                    problems.append(f"{name}:{line}: {call}: {kind} (screens/PortDuties.h)")
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    if args.stamp:
        pathlib.Path(args.stamp).write_text("the game waits only in the ways its ports take over\n")


if __name__ == "__main__":
    main()
