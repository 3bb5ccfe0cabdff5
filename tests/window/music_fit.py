"""Which music the game's recorded mix holds during a match: none, the menu theme going on,
the battle theme started at play, or both at once.

Usage: music_fit.py MIX MENU GAME MENU_FROM MENU_TO MENU_START_MIN MENU_START_MAX
                    MATCH_FROM MATCH_TO GAME_START_MIN CHUNK
MIX, MENU and GAME are mono 16-bit wave files at one rate (the recording and the two pieces
decoded from the game's files); times are seconds into the recording.

Each file is reduced to its power in 20 ms windows. Two sounds played together add their
powers, so a stretch of the mix can be explained by each of four stories. The menu stretch
(menu theme only) gives the menu's start, searched between its bounds, and the gain from file to
recording. The match stretch is cut into CHUNK-second pieces, each explained by each story with
that gain: silence; the menu theme going on from its start; the battle theme, started at or
after GAME_START_MIN (a starved stream pauses and resumes later, so each chunk searches its own
start); both. Each chunk's best story is printed, after a verdict: "menu" or "both" if any chunk
holds the menu theme, else "game" if any chunk holds the battle theme, else "silence".
"""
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


def main():
    mix_path, menu_path, game_path = sys.argv[1:4]
    menu_from, menu_to, menu_lo, menu_hi, match_from, match_to, game_lo, chunk = (
        float(a) for a in sys.argv[4:12])
    rates = set()
    r, mix = powers(mix_path)
    rates.add(r)
    r, menu = powers(menu_path)
    rates.add(r)
    r, game = powers(game_path)
    rates.add(r)
    assert len(rates) == 1, "the three files must share one rate"

    start, length = window(menu_from), window(menu_to) - window(menu_from)
    _, menu_offset, gain = best_start(mix, start, length, menu, window(menu_lo), window(menu_hi))
    if gain <= 0:
        print("silence: the menu stretch holds no menu theme")
        return
    menu_part = (menu, menu_offset)
    lines = []
    stories_seen = set()
    t = match_from
    while t + chunk <= match_to + 1e-9:
        start, length = window(t), window(t + chunk) - window(t)
        own = sum(mix[k] ** 2 for k in range(start, start + length)) or 1e-30
        stories = {
            "silence": residual(mix, start, length, [], gain),
            "menu": residual(mix, start, length, [menu_part], gain),
        }
        for name, other in (("game", ()), ("both", (menu_part,))):
            stories[name] = min(
                residual(mix, start, length, [(game, offset), *other], gain)
                for offset in range(window(game_lo), start + 1))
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
