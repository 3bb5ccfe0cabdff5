"""Which music a stretch of the game's recorded mix holds: none, the menu theme going on, the
battle theme started at play, or both at once.

Usage: music_fit.py MIX MENU GAME MENU_FROM MENU_TO MENU_START_MIN MENU_START_MAX
                    MATCH_FROM MATCH_TO GAME_START_MIN GAME_START_MAX
MIX, MENU and GAME are mono 16-bit wave files at one rate (the recording and the two pieces
decoded from the game's files); times are seconds into the recording.

Each file is reduced to its power in 20 ms windows. Two sounds played together add their
powers, so a stretch of the mix is fitted by each of the four stories, with the piece's start
searched between the given bounds: the menu stretch (menu theme only) gives the menu's start and
the gain from file to recording; the match stretch is then explained by each story with that
gain, and the story that leaves the least is printed, with every story's residual as a share of
the stretch's own power.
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
    t = [float(a) for a in sys.argv[4:12]]
    menu_from, menu_to, menu_lo, menu_hi, match_from, match_to, game_lo, game_hi = t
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
    start, length = window(match_from), window(match_to) - window(match_from)
    own = sum(mix[k] ** 2 for k in range(start, start + length)) or 1.0
    menu_part = (menu, menu_offset)
    stories = {
        "silence": residual(mix, start, length, [], gain),
        "menu": residual(mix, start, length, [menu_part], gain),
    }
    for name, other in (("game", ()), ("both", (menu_part,))):
        best = None
        for offset in range(window(game_lo), window(game_hi) + 1):
            res = residual(mix, start, length, [(game, offset), *other], gain)
            if best is None or res < best:
                best = res
        stories[name] = best
    story = min(stories, key=stories.get)
    shares = ", ".join(f"{name} {100 * stories[name] / own:.1f}%" for name in stories)
    print(f"{story}: residuals {shares}")


main()
