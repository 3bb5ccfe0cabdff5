"""Which music the game's recorded mix holds during a match: none, the menu theme going on,
the battle theme started at play, or both at once. The window test of the music
(tests/desktop/music_test.sh) runs it; `music_fit.py --help` shows the options and an example.

Each file is reduced to its power in 20 ms windows. Two sounds played together add their
powers, so a stretch of the mix can be explained by each of four stories. The menu stretch
(menu theme only) gives the menu's start, searched between its bounds, and the gain from file to
recording. The match stretch is cut into pieces of --chunk seconds, each explained by each story
with that gain: silence; the menu theme going on from its start; the battle theme, started at or
after --game-start-min (a starved stream pauses and resumes later, so each chunk searches its own
start); both. Each chunk's best story is printed, after a verdict: "menu" or "both" if any chunk
holds the menu theme, else "game" if any chunk holds the battle theme, else "silence".
"""
import argparse
import sys
import wave
from array import array

WINDOW = 0.02


def powers(path):
    with wave.open(path) as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2, path
        rate = w.getframerate()
        samples = array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    n = int(rate * WINDOW)
    return rate, [
        sum(s * s for s in samples[i:i + n]) / n / 32768.0 ** 2
        for i in range(0, len(samples) - n + 1, n)
    ]


def window(t):
    return int(round(t / WINDOW))


def residual(mix, start, length, parts, gain):
    """What the parts, each (powers, start window), leave of mix[start:start+length]."""
    total = 0.0
    for k in range(start, start + length):
        model = 0.0
        for piece, offset in parts:
            j = k - offset
            if 0 <= j < len(piece):
                model += gain * piece[j]
        total += (mix[k] - model) ** 2
    return total


def best_start(mix, start, length, piece, lo, hi, other=()):
    """The piece's start window in [lo, hi] and the gain that fit the stretch best."""
    best = None
    for offset in range(lo, hi + 1):
        # Least-squares gain of the piece over the stretch, then its residual.
        num = den = 0.0
        for k in range(start, start + length):
            j = k - offset
            if 0 <= j < len(piece):
                num += mix[k] * piece[j]
                den += piece[j] * piece[j]
        gain = num / den if den > 0 else 0.0
        r = residual(mix, start, length, [(piece, offset), *other], gain)
        if best is None or r < best[0]:
            best = (r, offset, gain)
    return best


EXAMPLE = """example, from a run of tests/desktop/music_test.sh: the intro was last seen with 4.38 s
recorded and the title menu first at 6.24 s, play was clicked at 8.82 s and the battlefield
showed at 11.98 s. The menu theme alone plays for two seconds from 6.24 s and started between
4.28 and 6.34 s (a tenth of a second of margin each way); the match is judged second by second
from 12.18 to 18.18 s, with the battle theme started no earlier than 8.72 s:

  music_fit.py --mix mix8k.wav --menu menu8k.wav --game game8k.wav \\
      --menu-from 6.24 --menu-to 8.24 --menu-start-min 4.28 --menu-start-max 6.34 \\
      --match-from 12.18 --match-to 18.18 --game-start-min 8.72 --chunk 1

printed:

  game: chunk by chunk
    12.2 s: game (silence 100%, menu 68%, game 10%, both 41%)
    13.2 s: game (silence 100%, menu 58%, game 8%, both 30%)
    14.2 s: game (silence 100%, menu 84%, game 11%, both 51%)
    15.2 s: game (silence 100%, menu 165%, game 4%, both 263%)
    16.2 s: game (silence 100%, menu 174%, game 10%, both 288%)
    17.2 s: game (silence 100%, menu 313%, game 25%, both 424%)

Each figure is what a story leaves unexplained of the chunk, as a share of the chunk's own
power; the smallest names the chunk's story. The three files are mono 16-bit wave files at one
rate, made with sox from the recording and the game's two pieces, e.g.
  sox mix.wav -c 1 -r 8000 -b 16 mix8k.wav"""


def arguments():
    parser = argparse.ArgumentParser(
        description="Tells which music a recording of the game's mix holds during a match.",
        epilog=EXAMPLE, formatter_class=argparse.RawDescriptionHelpFormatter)
    files = parser.add_argument_group("the recording and the two pieces (mono 16-bit wave, one rate)")
    files.add_argument("--mix", required=True, help="the recording of the game's mix")
    files.add_argument("--menu", required=True, help="the menu theme, decoded from its file")
    files.add_argument("--game", required=True, help="the battle theme, decoded from its file")
    times = parser.add_argument_group("times, in seconds into the recording")
    for name, help_text in (
            ("--menu-from", "start of a stretch where only the menu theme plays"),
            ("--menu-to", "end of that stretch"),
            ("--menu-start-min", "earliest time the menu theme may have started"),
            ("--menu-start-max", "latest time the menu theme may have started"),
            ("--match-from", "start of the match stretch to judge"),
            ("--match-to", "end of the match stretch"),
            ("--game-start-min", "earliest time the battle theme may start (the click on play)"),
            ("--chunk", "length of each piece of the match stretch judged on its own")):
        times.add_argument(name, type=float, required=True, metavar="SECONDS", help=help_text)
    return parser.parse_args()


def main():
    args = arguments()
    rates = set()
    r, mix = powers(args.mix)
    rates.add(r)
    r, menu = powers(args.menu)
    rates.add(r)
    r, game = powers(args.game)
    rates.add(r)
    assert len(rates) == 1, "the three files must share one rate"

    start = window(args.menu_from)
    length = window(args.menu_to) - start
    _, menu_offset, gain = best_start(mix, start, length, menu, window(args.menu_start_min),
                                      window(args.menu_start_max))
    if gain <= 0:
        print("silence: the menu stretch holds no menu theme")
        return
    menu_part = (menu, menu_offset)
    lines = []
    stories_seen = set()
    chunk = args.chunk
    t = args.match_from
    while t + chunk <= args.match_to + 1e-9:
        start, length = window(t), window(t + chunk) - window(t)
        own = sum(mix[k] ** 2 for k in range(start, start + length)) or 1e-30
        stories = {
            "silence": residual(mix, start, length, [], gain),
            "menu": residual(mix, start, length, [menu_part], gain),
        }
        for name, other in (("game", ()), ("both", (menu_part,))):
            stories[name] = min(
                residual(mix, start, length, [(game, offset), *other], gain)
                for offset in range(window(args.game_start_min), start + 1))
        story = min(stories, key=stories.get)
        stories_seen.add(story)
        shares = ", ".join(f"{name} {100 * stories[name] / own:.0f}%" for name in stories)
        lines.append(f"  {t:.1f} s: {story} ({shares})")
        t += chunk
    if "menu" in stories_seen or "both" in stories_seen:
        verdict = "both" if "both" in stories_seen else "menu"
    elif "game" in stories_seen:
        verdict = "game"
    else:
        verdict = "silence"
    print(f"{verdict}: chunk by chunk")
    print("\n".join(lines))


main()
