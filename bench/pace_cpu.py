#!/usr/bin/env python3
"""The processor the game takes while the title menu waits for a click, and during a match,
with its steps a second: the game of GAME_DIR against the game of BEFORE_DIR (another build,
say an older commit's), in interleaved rounds under one private virtual X server, medians last.

    bench/pace_cpu.py [GAME_DIR] [BEFORE_DIR] [--rounds N] [--seconds S]

GAME_DIR defaults to build/game. Each round starts the game, waits until the intro is over and
the menu stands (no flip for 2.5 s, longer than the intro's longest rest), reads the scheduler's account of S seconds of the idle
menu (the whole process, and its main thread, which runs the menu's loop: the rest is the
music's decoding and mixing), clicks PLAY, and after 3 seconds reads S seconds of the match
(where Mesa's software renderer draws on threads of its own). The flip gate
(tests/support/flip_gate.c, from the build's tests) is preloaded to count the frames drawn and
the flips shown; it holds nothing. Sound goes to OpenAL's null device, which mixes in real time
as a sound card would.
"""
import argparse
import os
import shlex
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def cpu_seconds(pid, main_only):
    """The time the game's threads (or its main thread) have run, from the scheduler's own
    account in nanoseconds (/proc/PID/task/TID/schedstat): the clock-tick counts of /proc's stat
    charge a thread that wakes on the tick, as a 10 ms wait does, far more than it ran."""
    tasks = [str(pid)] if main_only else os.listdir(f"/proc/{pid}/task")
    total = 0
    for task in tasks:
        try:
            total += int(open(f"/proc/{pid}/task/{task}/schedstat").read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def counts(count_file):
    try:
        return struct.unpack("=QQ", open(count_file, "rb").read(16))
    except (OSError, struct.error):
        return (0, 0)


def measure(pid, count_file, seconds):
    """Per cent of a core for the process and its main thread, frames drawn and flips shown a
    second, over SECONDS."""
    t0, p0, m0, (s0, d0) = time.monotonic(), cpu_seconds(pid, False), cpu_seconds(pid, True), counts(count_file)
    time.sleep(seconds)
    t1, p1, m1, (s1, d1) = time.monotonic(), cpu_seconds(pid, False), cpu_seconds(pid, True), counts(count_file)
    span = t1 - t0
    return {"process": 100 * (p1 - p0) / span, "main": 100 * (m1 - m0) / span,
            "steps": (d1 - d0) / 2 / span, "shown": (s1 - s0) / span}


def play_button(screen_places_sh):
    values = dict(word.split("=", 1) for line in open(screen_places_sh)
                  for word in shlex.split(line, comments=True) if "=" in word)
    return values["MENU_PLAY_BUTTON_X"], values["MENU_PLAY_BUTTON_Y"]


def one_round(game_dir, gate_lib, play, seconds, work):
    count_file = os.path.join(work, "count")
    if os.path.exists(count_file):
        os.remove(count_file)
    env = dict(os.environ, FRONTLINE_FLIP_COUNT=count_file, LD_PRELOAD=gate_lib)
    game = subprocess.Popen(["./frontline"], cwd=game_dir, env=env, stderr=subprocess.DEVNULL)
    try:
        # The intro flips all the while but for its rests (1.5 s at most); the menu, once shown,
        # flips only when an event comes.
        last, still_since, end = None, time.monotonic(), time.monotonic() + 60
        while time.monotonic() < end:
            now = counts(count_file)[0]
            if now != last:
                last, still_since = now, time.monotonic()
            elif last and time.monotonic() - still_since >= 2.5:
                break
            time.sleep(0.05)
        else:
            sys.exit("the game's menu did not settle within 60 s")
        menu = measure(game.pid, count_file, seconds)
        window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(game.pid)],
                                capture_output=True, text=True, timeout=30).stdout.split()[0]
        subprocess.run(["xdotool", "mousemove", "--window", window, *play, "click", "1"], check=True)
        time.sleep(3)
        match = measure(game.pid, count_file, seconds)
        return menu, match
    finally:
        game.kill()
        game.wait()


def start_xvfb():
    for n in range(90, 190):
        if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
            continue
        server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.environ["DISPLAY"] = f":{n}"
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0:
                return server
            time.sleep(0.1)
        server.kill()
    sys.exit("cannot start Xvfb")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game_dir", nargs="?", default=os.path.join(HERE, "../build/game"))
    parser.add_argument("before_dir", nargs="?")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    args = parser.parse_args()
    build = os.path.dirname(os.path.abspath(args.game_dir))
    gate_lib = os.environ.get("FRONTLINE_FLIP_GATE_LIB", os.path.join(build, "tests/libflip_gate.so"))
    play = play_button(os.path.join(build, "generated/screen_places.sh"))
    games = {"now": os.path.abspath(args.game_dir)}
    if args.before_dir:
        games["before"] = os.path.abspath(args.before_dir)
    os.environ.setdefault("ALSOFT_DRIVERS", "null")
    server = start_xvfb()
    results = {name: [] for name in games}
    try:
        with tempfile.TemporaryDirectory(prefix="frontline-bench.") as work:
            for i in range(args.rounds):
                for name, game_dir in games.items():
                    load = open("/proc/loadavg").read().split()[0]
                    menu, match = one_round(game_dir, gate_lib, play, args.seconds, work)
                    results[name].append((menu, match))
                    print(f"round {i + 1} {name:6} (load {load}): idle menu {menu['process']:5.1f}% "
                          f"(main thread {menu['main']:4.1f}%), match {match['process']:5.1f}% "
                          f"(main thread {match['main']:4.1f}%) at {match['steps']:5.1f} steps "
                          f"and {match['shown']:5.1f} flips shown a second", flush=True)
    finally:
        server.kill()
    print(f"== medians of {args.rounds} rounds of {args.seconds:g} s each, in per cent of a core")
    for name, rounds in results.items():
        med = lambda part, key: statistics.median(r[part][key] for r in rounds)
        print(f"{name:6}: idle menu {med(0, 'process'):.1f}% (main thread {med(0, 'main'):.1f}%); "
              f"match {med(1, 'process'):.1f}% (main thread {med(1, 'main'):.1f}%), "
              f"{med(1, 'steps'):.1f} steps a second, {med(1, 'shown'):.1f} flips shown a second")


if __name__ == "__main__":
    main()
