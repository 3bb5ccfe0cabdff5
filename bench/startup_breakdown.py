#!/usr/bin/env python3
"""Where the start-up time goes, from startup_trace.so's files: one column per program, one row
per phase of the way to the first frame, each the median over that program's runs (so a column
need not add up exactly to its total).

    startup_breakdown.py NAME=TRACE_FILE[,TRACE_FILE...] ...

Phases on the first thread, in time order: process start to the first Allegro call (exec, the
shared libraries); the Allegro system; the add-ons; the sound device; the mouse; pictures and
fonts read before the display; the display (with the conversion of the pictures read before
it); from the display to the first drawing (the pictures read after it, and any wait for them);
the first frame (drawing and flip). Whatever the first thread spent between the traced calls is
"our own code between the calls". Work done on other threads is summed on its own row: it
overlaps the phases above. Last, the processor time that all the program's threads used until
the first frame, and the page faults: on a loaded machine, processor time is what decides.
"""
import statistics
import sys

PHASES = [
    ("start", "process start to first Allegro call"),
    ("system", "Allegro system"),
    ("addons", "add-ons: image, codecs, font, TrueType"),
    ("sound", "sound device: install, reserve"),
    ("mouse", "mouse"),
    ("before", "pictures and fonts before the display"),
    ("display", "event queue, display (converts earlier pictures)"),
    ("after", "display to first drawing: intro pictures"),
    ("frame", "first frame: drawing and flip"),
    ("gaps", "our own code between the calls"),
    ("total", "total, to the first flip's return"),
    ("other", "other threads: time in picture loads"),
    ("cpu", "processor time, all threads, to the first frame"),
    ("faults", "page faults (count), to the first frame"),
]

SIMPLE = {
    "al_install_system": "system",
    "al_init_image_addon": "addons",
    "al_init_acodec_addon": "addons",
    "al_init_font_addon": "addons",
    "al_init_ttf_addon": "addons",
    "al_install_audio": "sound",
    "al_reserve_samples": "sound",
    "al_install_mouse": "mouse",
    "al_create_event_queue": "display",
    "al_create_display": "display",
}


def phases_of(path):
    calls = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 5:
                calls.append((parts[0], parts[1], float(parts[2]), float(parts[3]), parts[4]))
    usage = next((c for c in calls if c[0] == "cpu"), None)
    calls = [c for c in calls if c[0] != "cpu"]
    main = sorted((c for c in calls if c[4] == "main"), key=lambda c: c[2])
    if not main or main[-1][0] != "al_flip_display":
        return None  # killed before its first frame was traced
    result = {key: 0.0 for key, _ in PHASES}
    result["start"] = main[0][2]
    display_end = next((c[3] for c in main if c[0] == "al_create_display"), None)
    first_draw = next(c for c in main if c[0] in ("al_draw_bitmap", "al_flip_display"))
    for name, _, start, end, _ in main:
        if name in SIMPLE:
            result[SIMPLE[name]] += end - start
        elif display_end is None or start < display_end:
            result["before"] += end - start
    if display_end is not None:
        result["after"] = first_draw[2] - display_end
    result["frame"] = main[-1][3] - first_draw[2]
    result["total"] = main[-1][3]
    counted = sum(result[k] for k in ("start", "system", "addons", "sound", "mouse", "before",
                                      "display", "after", "frame"))
    result["gaps"] = result["total"] - counted
    result["other"] = sum(c[3] - c[2] for c in calls if c[4] == "other")
    if usage is not None:
        result["cpu"], result["faults"] = usage[2], usage[3]
    return result


def main(argv):
    columns = []
    for arg in argv:
        name, _, files = arg.partition("=")
        runs = [r for r in (phases_of(p) for p in files.split(",") if p) if r]
        columns.append((name, runs))
    width = max(len(label) for _, label in PHASES)
    print(f"{'phase (median ms)':<{width}}" + "".join(f"{n:>10}" for n, _ in columns))
    for key, label in PHASES:
        cells = ""
        for _, runs in columns:
            cells += f"{statistics.median(r[key] for r in runs):>10.1f}" if runs else f"{'-':>10}"
        print(f"{label:<{width}}{cells}")
    print("traced runs: " + ", ".join(f"{n} {len(r)}" for n, r in columns))


if __name__ == "__main__":
    main(sys.argv[1:])
