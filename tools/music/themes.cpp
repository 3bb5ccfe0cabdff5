// The two pieces of Frontline's music, written out as notes and rendered with synth.hpp.
//
//   themes menu   out.wav   title-menu theme, D major, 80 bpm, 20 bars (about a minute)
//   themes battle out.wav   battle theme, D minor rising to E minor, 132 bpm, 100 bars (~3 min)
#include "synth.hpp"

#include <functional>
#include <iostream>

using namespace music;

namespace {

struct Piece {
    double bpm;
    Mix mix;
    Rng rng;
    Piece(double bpm_, double seconds, uint64_t seed) : bpm(bpm_), mix(seconds), rng(seed) {}

    double sec(double beat) const { return beat * 60.0 / bpm; }
    // A few milliseconds of play in the timing keeps the parts from sounding welded together.
    double loose(double beat, double ms = 6.0) { return sec(beat) + rng.bipolar() * ms / 1000.0; }
};

using Hit = std::function<void(double sec, double vel)>;

// One bar of a step pattern: 'x' is a full hit, 'o' a ghost note, '.' silence. The steps
// divide the bar evenly (16 characters are sixteenth notes in 4/4).
void steps(Piece& p, std::string_view pattern, double barBeat, const Hit& hit, double vel = 1.0,
           double beatsPerBar = 4.0) {
    double step = beatsPerBar / pattern.size();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '.') continue;
        double v = pattern[i] == 'x' ? vel : vel * 0.45;
        hit(p.loose(barBeat + i * step, 3.0), v);
    }
}

// A roll that swells from `v0` to `v1`, `perBeat` strokes per beat.
void roll(Piece& p, double beat, double beats, double v0, double v1, int perBeat, const Hit& hit) {
    int n = static_cast<int>(beats * perBeat);
    for (int i = 0; i < n; ++i) {
        double x = static_cast<double>(i) / std::max(1, n - 1);
        hit(p.loose(beat + static_cast<double>(i) / perBeat, 2.0), v0 + (v1 - v0) * x);
    }
}

enum class Voice { Strings, Brass, Horn, Flute };

void play(Piece& p, const std::vector<Note>& notes, Voice voice, double vel, int shift = 0) {
    for (const Note& n : notes) {
        double t = p.loose(n.beat), d = p.sec(n.len) * 0.95;
        double v = n.vel * vel * (0.94 + 0.06 * p.rng.uniform());
        double m = n.midi + shift;
        switch (voice) {
        case Voice::Strings:
            strings(p.mix, t, d, m, v, 1.4);
            break;
        case Voice::Brass:
            brass(p.mix, t, d, m, v);
            break;
        case Voice::Horn:
            brass(p.mix, t, d, m, v, 1.0);
            break;
        case Voice::Flute:
            flute(p.mix, t, d, m, v, p.rng);
            break;
        }
    }
}

// Sustained chords under everything.
void pad(Piece& p, const std::vector<BarChord>& prog, double vel, int low = 55) {
    for (const auto& bc : prog)
        for (int m : voicing(bc.chord, low))
            strings(p.mix, p.loose(bc.beat), p.sec(bc.len) + 0.05, m, vel * 0.8);
}

// Broken chords in eighth notes on the harp, up and back down.
void harp(Piece& p, const std::vector<BarChord>& prog, double vel, int low = 50) {
    static const int order[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (const auto& bc : prog) {
        auto v = voicing(bc.chord, low);
        int tones[] = {v[0], v[1], v[2], v[0] + 12, v[1] + 12};
        for (int i = 0; i < static_cast<int>(bc.len * 2); ++i)
            pluck(p.mix, p.loose(bc.beat + i * 0.5), tones[order[i % 8]],
                  vel * (i % 2 == 0 ? 1.0 : 0.75));
    }
}

// Bass figure repeated on every chord: (beat offset, length, interval above the root).
struct BassStep {
    double at, len;
    int interval;
};

void bassLine(Piece& p, const std::vector<BarChord>& prog, const std::vector<BassStep>& figure,
              double vel, int low = 33) {
    for (const auto& bc : prog) {
        int root = bassNote(bc.chord, low);
        for (const auto& s : figure) {
            if (s.at >= bc.len - 1e-9) continue;
            double v = vel * (s.at == 0 ? 1.0 : 0.85);
            bass(p.mix, p.loose(bc.beat + s.at, 3.0), p.sec(s.len), root + s.interval, v);
        }
    }
}

// Sixteenth-note string ostinato on the chord tones, accented on the beat.
void ostinato(Piece& p, const std::vector<BarChord>& prog, double vel, int low = 50) {
    static const int order[] = {0, 0, 2, 0, 1, 0, 2, 1};
    for (const auto& bc : prog) {
        auto v = voicing(bc.chord, low);
        for (int i = 0; i < static_cast<int>(bc.len * 4); ++i)
            spiccato(p.mix, p.loose(bc.beat + i * 0.25, 3.0), v[order[i % 8]],
                     vel * (i % 4 == 0 ? 1.0 : 0.6));
    }
}

std::vector<BarChord> join(std::initializer_list<std::vector<BarChord>> parts) {
    std::vector<BarChord> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---------------------------------------------------------------------------------------------
// Title menu: calm harp and strings, a flute tune, then the horn takes it up with timpani and a
// distant snare. It ends on the dominant so that starting again sounds like coming home.

std::vector<float> menuTheme() {
    const double bar = 4.0;
    Piece p(80.0, 20 * 3.0 + 3.0, 0x6D656E75); // 20 bars of 3 s plus the reverb tail
    auto intro = parseProgression("D G/D D A", 0);
    auto partA = parseProgression("D Bm G A D Bm Em A", 4 * bar);
    auto partB = parseProgression("G A F#m Bm G D/F# Em Asus4,A", 12 * bar);

    pad(p, intro, 0.45);
    pad(p, partA, 0.6);
    pad(p, partB, 0.9);
    harp(p, intro, 0.55);
    harp(p, partA, 0.6);
    harp(p, partB, 0.45, 55);

    bassLine(p, intro, {{0, 3.8, 0}}, 0.45, 38);
    bassLine(p, partA, {{0, 1.9, 0}, {2, 1.9, 7}}, 0.45, 38);
    bassLine(p, partB, {{0, 1.4, 0}, {1.5, 0.45, 0}, {2, 1.9, 7}}, 0.5, 38);

    auto tune = parseMelody("f#4:1 a4:1 d5:1.5 c#5:.5 | b4:2 a4:1 f#4:1 | g4:1 b4:1 d5:1 e5:1 | "
                            "a4:1 c#5:1 e5:2 | f#5:1.5 e5:.5 d5:1 a4:1 | b4:1 d5:1 f#5:2 | "
                            "g5:1 f#5:1 e5:1 d5:1 | c#5:1 d5:.5 c#5:.5 a4:2",
                            4 * bar);
    play(p, tune, Voice::Flute, 0.9);

    auto call = parseMelody("d4:1 g4:1.5 a4:.5 b4:1 | c#5:2 a4:1 e4:1 | f#4:1.5 a4:.5 c#5:2 | "
                            "d5:1 c#5:1 b4:2 | b4:1 d5:1 g5:1.5 f#5:.5 | f#5:2 e5:1 d5:1 | "
                            "e5:1.5 d5:.5 b4:1 g4:1 | a4:4",
                            12 * bar);
    play(p, call, Voice::Horn, 1.35);
    // The flute joins an octave above for the climax.
    std::vector<Note> climax(call.begin() + 13, call.end() - 1);
    play(p, climax, Voice::Flute, 0.45, 12);

    Hit timpani = [&](double t, double v) { drum(p.mix, t, 38, v * 0.8, 0.5, p.rng); };
    Hit lowTimpani = [&](double t, double v) { drum(p.mix, t, 33, v * 0.8, 0.5, p.rng); };
    for (int b : {12, 14, 16, 18})
        timpani(p.sec(b * bar), 0.9);
    for (int b : {13, 17})
        lowTimpani(p.sec(b * bar), 0.7);
    roll(p, 15 * bar + 2, 2, 0.15, 0.7, 6, timpani);
    roll(p, 19 * bar, 4, 0.5, 0.1, 6, lowTimpani);
    Hit snareHit = [&](double t, double v) { snare(p.mix, t, v * 0.28, p.rng); };
    for (int b = 12; b < 19; ++b)
        steps(p, b == 15 ? "x..ox.o.x.oox.xx" : "x..ox.o.x..ox.o.", b * bar, snareHit);
    Hit swell = [&](double t, double v) { cymbal(p.mix, t, v, 0.25, p.rng); };
    roll(p, 15 * bar, 4, 0.02, 0.3, 4, swell);
    cymbal(p.mix, p.sec(16 * bar), 0.5, 1.0, p.rng);

    return p.mix.finish(0.9, -17.0, 2.0);
}

// ---------------------------------------------------------------------------------------------
// Battle: a march on snare and timpani, a trumpet call in D minor, a lyrical string theme,
// a tom-driven build, the call again in variation, a major-key march, and the call once more a
// step higher in E minor before the closing hits.

std::vector<float> battleTheme() {
    const double bar = 4.0;
    Piece p(132.0, 100 * bar * 60.0 / 132.0 + 3.5, 0x62617474);
    Rng& rng = p.rng;

    // Sections, by starting bar.
    const int kIntro = 0, kA = 8, kB = 24, kBridge = 40, kA2 = 48, kC = 64, kA3 = 80, kEnd = 96;

    const char* callChords = "Dm Bb C Dm Dm Bb C A Dm Bb C F Dm Gm A Dm";
    auto intro = parseProgression("Dm Dm Dm Dm Dm Dm Dm A", kIntro * bar);
    auto partA = parseProgression(callChords, kA * bar);
    auto partB = parseProgression("Gm Dm Bb F Gm Dm Eb A Gm Dm Bb F Gm Dm Eb A", kB * bar);
    auto bridge = parseProgression("Dm C Bb Gm Gm Dm A A", kBridge * bar);
    auto partA2 = parseProgression(callChords, kA2 * bar);
    auto partC = parseProgression("F C Dm Bb F C Bb C F C Dm Bb Gm Bb C B", kC * bar);
    auto partA3 = parseProgression(callChords, kA3 * bar, 2);
    auto ending = parseProgression("Em C D E", kEnd * bar);

    // Trumpet call and its answer.
    const char* call =
        "d5>:1 d5:.5 e5:.5 f5:1 a5:1 | g5:1.5 f5:.5 d5:2 | e5>:1 e5:.5 f5:.5 g5:1 e5:1 | "
        "f5:1.5 e5:.5 d5:2 | a5>:1 a5:.5 g5:.5 f5:1 e5:.5 d5:.5 | d5:1 f5:1 bb5:2 | "
        "a5>:1 g5:.5 f5:.5 e5:1 c5:1 | c#5:1 d5:.5 e5:.5 a4:2";
    const char* answer = "a5>:1 a5:.5 bb5:.5 a5:1 f5:1 | g5:1 f5:.5 g5:.5 d5:2 | "
                         "e5:.5 f5:.5 g5:1 c6:1 bb5:.5 a5:.5 | a5:3 f5:1 | "
                         "d5>:1 d5:.5 e5:.5 f5:1 a5:1 | bb5:1.5 a5:.5 g5:1 f5:1 | "
                         "e5:1 c#5:1 e5:1 a5:1 | d5:4";
    // The call again, broken into running eighths.
    const char* callRunning =
        "d5:.5 a4:.5 d5:.5 e5:.5 f5:.5 e5:.5 f5:.5 a5:.5 | "
        "g5:1 f5:.5 d5:.5 f5:1 d5:1 | e5:.5 c5:.5 e5:.5 f5:.5 g5:1 e5:1 | "
        "f5:1 e5:.5 c#5:.5 d5:2 | a5:.5 f5:.5 a5:.5 bb5:.5 a5:1 g5:.5 f5:.5 | "
        "f5:1 d5:.5 f5:.5 bb5:2 | a5:.5 bb5:.5 a5:.5 g5:.5 f5:.5 e5:.5 d5:.5 c5:.5 | "
        "c#5:1 d5:.5 e5:.5 a4:2";
    // Lyrical string theme and its second, rising ending.
    const char* song = "g4:2 bb4:1 d5:1 | a4:3 f4:1 | bb4:1.5 c5:.5 d5:1 f5:1 | c5:2 a4:2 | "
                       "g4:1 bb4:1 d5:1 g5:1 | f5:2 e5:1 d5:1 | eb5:1.5 d5:.5 c5:1 bb4:1 | "
                       "a4:2 c#5:1 e5:1";
    const char* songRising = "g4:2 bb4:1 d5:1 | a4:3 f4:1 | bb4:1.5 c5:.5 d5:1 f5:1 | c5:2 a4:2 | "
                             "g4:1 bb4:1 d5:1 g5:1 | f5:2 e5:1 d5:1 | eb5:1 f5:1 g5:1 bb5:1 | a5:4";
    const char* climb = "d4:4 | e4:4 | f4:4 | g4:4 | bb4:4 | a4:4 | c#5:4 | e5:2 a4:2";
    // Major-key march tune.
    const char* march = "c5>:1 f5:1 a5:1.5 g5:.5 | g5:2 e5:1 c5:1 | d5:1 f5:1 a5:1.5 f5:.5 | "
                        "bb5:2 a5:1 g5:1 | a5:1.5 g5:.5 f5:1 c5:1 | e5:1 g5:1 c6:2 | "
                        "bb5:1 a5:1 g5:1 f5:1 | e5:2 g5:2";
    const char* marchHigh = "c5>:1 f5:1 a5:1.5 g5:.5 | g5:2 e5:1 c5:1 | d5:1 f5:1 a5:1 d6:1 | "
                            "d6:2 c6:1 bb5:1 | bb5:1.5 a5:.5 g5:1 d5:1 | f5:1.5 e5:.5 d5:1 bb4:1 | "
                            "c5:1 e5:1 g5:1 c6:1 | b5:2 f#5:1 d#5:1";

    // --- Melodies.
    play(p, parseMelody(call, kA * bar), Voice::Brass, 0.95);
    play(p, parseMelody(answer, (kA + 8) * bar), Voice::Brass, 1.0);

    play(p, parseMelody(song, kB * bar), Voice::Strings, 1.3);
    play(p, parseMelody(songRising, (kB + 8) * bar), Voice::Brass, 0.85);
    play(p, parseMelody(songRising, (kB + 8) * bar), Voice::Strings, 0.8, -12);

    play(p, parseMelody(climb, kBridge * bar), Voice::Brass, 0.7);
    play(p, parseMelody(climb, kBridge * bar), Voice::Strings, 0.8, -12);

    play(p, parseMelody(callRunning, kA2 * bar), Voice::Strings, 1.3);
    play(p, parseMelody(callRunning, kA2 * bar), Voice::Flute, 0.5);
    // A held counter-line in the horns under the running strings.
    play(p, parseMelody("f4:4 | f4:4 | g4:4 | a4:4 | a4:4 | bb4:4 | g4:4 | e4:4", kA2 * bar),
         Voice::Horn, 0.75);
    play(p, parseMelody(answer, (kA2 + 8) * bar), Voice::Brass, 1.0);
    play(p, parseMelody(answer, (kA2 + 8) * bar), Voice::Flute, 0.55);

    play(p, parseMelody(march, kC * bar), Voice::Brass, 1.0);
    play(p, parseMelody(marchHigh, (kC + 8) * bar), Voice::Brass, 1.0);
    play(p, parseMelody(marchHigh, (kC + 8) * bar), Voice::Strings, 0.9, -12);

    play(p, parseMelody(call, kA3 * bar, 2), Voice::Brass, 1.0);
    play(p, parseMelody(call, kA3 * bar, 2), Voice::Strings, 0.9, -12);
    play(p, parseMelody(answer, (kA3 + 8) * bar, 2), Voice::Brass, 1.0);
    play(p, parseMelody(answer, (kA3 + 8) * bar, 2), Voice::Strings, 0.9, -12);
    play(p, parseMelody(answer, (kA3 + 8) * bar, 2), Voice::Flute, 0.4);

    play(p, parseMelody("e5>:4 | e5>:4 | f#5>:4 | g#5>:4", kEnd * bar), Voice::Brass, 1.0);
    play(p, parseMelody("e4:4 | e4:4 | d4:4 | e4:4", kEnd * bar), Voice::Horn, 0.8);

    // --- Harmony.
    pad(p, std::vector<BarChord>(intro.begin() + 4, intro.end()), 0.45);
    pad(p, join({partA, partB, bridge, partA2, partC, partA3}), 0.6);
    pad(p, ending, 0.8);
    harp(p, partB, 0.5, 55);
    ostinato(p, partA, 0.5);
    ostinato(p, partA2, 0.55);
    ostinato(p, partC, 0.4);
    ostinato(p, partA3, 0.6);

    // --- Bass.
    const std::vector<BassStep> gallop = {{0, .45, 0}, {.5, .45, 0},  {1, .45, 12}, {1.5, .45, 0},
                                          {2, .45, 0}, {2.5, .45, 0}, {3, .45, 12}, {3.5, .45, 7}};
    bassLine(p, std::vector<BarChord>(intro.begin() + 4, intro.end()), gallop, 0.7);
    bassLine(p, join({partA, partA2, partA3}), gallop, 0.8);
    bassLine(p, partB, {{0, 1.9, 0}, {2, 1.4, 0}, {3.5, .45, 7}}, 0.8);
    std::vector<BassStep> pedal;
    for (int i = 0; i < 8; ++i)
        pedal.push_back({i * 0.5, 0.4, 0});
    bassLine(p, bridge, pedal, 0.75);
    bassLine(p, partC, {{0, .9, 0}, {1, .9, 7}, {2, .9, 12}, {3, .9, 7}}, 0.8);
    bassLine(p, ending, {{0, 3.8, 0}}, 0.9);

    // --- Drums.
    Hit kickHit = [&](double t, double v) { kick(p.mix, t, v); };
    Hit snareHit = [&](double t, double v) { snare(p.mix, t, v, rng); };
    Hit hat = [&](double t, double v) { cymbal(p.mix, t, v * 0.5, 0.035, rng); };
    Hit ride = [&](double t, double v) { cymbal(p.mix, t, v * 0.4, 0.12, rng); };
    Hit crash = [&](double t, double v) { cymbal(p.mix, t, v * 0.8, 0.9, rng); };
    Hit timpD = [&](double t, double v) { drum(p.mix, t, 38, v, 0.45, rng); };
    Hit timpA = [&](double t, double v) { drum(p.mix, t, 33, v, 0.45, rng); };
    Hit lowTom = [&](double t, double v) { drum(p.mix, t, 45, v * 0.8, 0.22, rng); };
    Hit highTom = [&](double t, double v) { drum(p.mix, t, 52, v * 0.7, 0.18, rng); };
    auto at = [&](int b, double beat = 0) { return p.sec(b * bar + beat); };

    const char* marchSnare = "x..ox.o.x..oxoxo";
    for (int b = kIntro; b < kA; ++b) {
        steps(p, marchSnare, b * bar, snareHit, 0.5 + 0.05 * b);
        timpD(at(b), 0.9);
        timpA(at(b, 2), 0.7);
        if (b >= 4) {
            steps(p, "x.......x.......", b * bar, kickHit);
            steps(p, "x.x.x.x.x.x.x.x.", b * bar, hat, 0.8);
        }
    }
    roll(p, (kA - 1) * bar + 2, 2, 0.3, 1.0, 4, snareHit);

    auto groove = [&](int from, int to, bool busyHats) {
        for (int b = from; b < to; ++b) {
            bool fill = (b - from) % 8 == 7;
            steps(p, (b - from) % 2 ? "x.....x.x.x...x." : "x.....x.x.....x.", b * bar, kickHit);
            steps(p, fill ? "....x.....x.xxxx" : "....x..o....x...", b * bar, snareHit);
            steps(p, busyHats ? "xoxoxoxoxoxoxoxo" : "x.x.x.x.x.x.x.x.", b * bar, hat);
            if (fill) {
                steps(p, "........x.x.....", b * bar, highTom);
                steps(p, "..........x.x...", b * bar, lowTom);
            }
            if ((b - from) % 8 == 0) crash(at(b), 1.0);
        }
    };
    groove(kA, kB, false);

    for (int b = kB; b < kBridge; ++b) {
        steps(p, "x.........x.....", b * bar, kickHit);
        steps(p, (b - kB) % 8 == 7 ? "........x...xxxx" : "........x.......", b * bar, snareHit);
        steps(p, "x.x.x.x.x.x.x.x.", b * bar, ride, 0.8);
        if (b >= kB + 8) steps(p, "......x.......x.", b * bar, lowTom, 0.6);
        if ((b - kB) % 8 == 0) crash(at(b), 0.8);
    }

    for (int b = kBridge; b < kA2; ++b) {
        double swell = 0.3 + 0.1 * (b - kBridge);
        timpD(at(b), swell);
        steps(p, "x..x..x.x..x..x.", b * bar, lowTom, swell);
        steps(p, "..x..x.....x..x.", b * bar, highTom, swell * 0.8);
        if (b >= kBridge + 4) steps(p, "x...x...x...x...", b * bar, kickHit, swell);
    }
    roll(p, (kA2 - 2) * bar, 8, 0.15, 1.0, 4, snareHit);

    groove(kA2, kA2 + 8, false);
    groove(kA2 + 8, kC, true);

    for (int b = kC; b < kA3; ++b) {
        steps(p, "x...x...x...x...", b * bar, kickHit, 0.9);
        steps(p, (b - kC) % 8 == 7 ? "x..ox.o.x.x.xxxx" : marchSnare, b * bar, snareHit, 0.85);
        timpD(at(b), 0.6);
        if ((b - kC) % 4 == 0) crash(at(b), 0.9);
    }

    groove(kA3, kEnd, true);
    for (int b = kA3 + 4; b < kEnd; b += 8)
        crash(at(b), 0.8);

    for (int b = kEnd; b < kEnd + 3; ++b) {
        kickHit(at(b), 1.0);
        crash(at(b), 1.0);
        drum(p.mix, at(b), 40, 1.0, 0.5, rng);
        steps(p, b == kEnd + 2 ? "........x.x.xxxx" : "........x.x.....", b * bar, snareHit, 0.8);
    }
    kickHit(at(kEnd + 3), 1.0);
    crash(at(kEnd + 3), 1.0);
    roll(p, (kEnd + 3) * bar, 3.5, 1.0, 0.3, 6,
         [&](double t, double v) { drum(p.mix, t, 40, v, 0.45, rng); });

    return p.mix.finish(0.8, -16.0, 2.5);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: themes menu|battle out.wav\n";
        return 2;
    }
    std::string which = argv[1];
    try {
        if (which == "menu")
            writeWav(argv[2], menuTheme());
        else if (which == "battle")
            writeWav(argv[2], battleTheme());
        else {
            std::cerr << "unknown piece " << which << "\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "themes: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
