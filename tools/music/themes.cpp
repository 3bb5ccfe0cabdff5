// The two pieces of Frontline's music, written out as notes and rendered with synth.hpp.
//
//   themes menu   out.wav   title-menu suite, D major and three other keys, 5 min 20 s
//   themes battle out.wav   battle suite, D minor through ten other keys, 20 min 38 s
//
// The game plays each piece once, without looping, so a piece has to outlast a session: both
// are suites of sections with their own key, tempo, metre, instruments and drums, in which the
// themes come back varied, and the battle piece calms down and builds up again twice. Each
// run prints the section plan with start times on standard error.
#include "synth.hpp"

#include <functional>
#include <iostream>

using namespace music;

namespace {

// The whole piece: one mix and one random generator, shared by all its sections.
struct Score {
    // Length is fixed when the score is built, so the caller has to know the total playing time
    // before the first note is rendered.
    Mix mix;
    // Timing jitter and level variation draw from this one generator, in render order. Adding or
    // removing a single note therefore shifts the random play of everything rendered after it, in
    // later sections too.
    Rng rng;
    Score(double seconds, uint64_t seed) : mix(seconds), rng(seed) {}
};

// One section of a score, with its own tempo and metre; its beat 0 falls at `start` seconds.
struct Piece {
    // Borrowed from the Score, so a Piece must not outlive it. Notes are added to the shared mix,
    // which lets a section's last notes ring on under the next one.
    Mix& mix;
    Rng& rng;
    // renderSection fills this struct by position, so the order of these fields matters.
    // beatsPerBar is a double so that dividing it into steps keeps the fraction.
    double bpm, start, beatsPerBar;

    // Converts a beat within the section to seconds in the whole piece: at 120 bpm, beat 4 of a
    // section starting at 10 s falls at 12 s. Durations are found as the difference of two such
    // times.
    double sec(double beat) const { return start + beat * 60.0 / bpm; }
    // A few milliseconds of play in the timing keeps the parts from sounding welded together.
    double loose(double beat, double ms = 6.0) { return sec(beat) + rng.bipolar() * ms / 1000.0; }
};

using Hit = std::function<void(double sec, double vel)>;

// One bar of a step pattern: 'x' is a full hit, 'o' a ghost note, '.' silence. The steps
// divide the bar evenly (16 characters are sixteenth notes in 4/4, 12 in 3/4).
void steps(Piece& p, std::string_view pattern, double barBeat, const Hit& hit, double vel = 1.0) {
    // Step length follows from the pattern's length and the metre: 4 beats over 16 characters or 3
    // over 12 both give a quarter of a beat. A 16-character pattern used in 3/4 would be squeezed
    // into the bar rather than cut off.
    double step = p.beatsPerBar / pattern.size();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '.') continue;
        // Any character other than 'x' and '.' counts as a ghost note, so a typo in a pattern
        // sounds quietly instead of failing.
        double v = pattern[i] == 'x' ? vel : vel * 0.45;
        // `barBeat` is the bar's first beat counted from the section's start, not a bar number.
        // The jitter is half the default, because drums show timing errors sooner than melodies
        // do.
        hit(p.loose(barBeat + i * step, 3.0), v);
    }
}

// A roll that swells from `v0` to `v1`, `perBeat` strokes per beat.
void roll(Piece& p, double beat, double beats, double v0, double v1, int perBeat, const Hit& hit) {
    // Truncates to whole strokes: 2 beats at 4 per beat give 8, and 3.5 beats at 6 give 21.
    int n = static_cast<int>(beats * perBeat);
    for (int i = 0; i < n; ++i) {
        // Runs from 0 on the first stroke to 1 on the last, so both end levels are reached. The
        // max keeps a roll of one stroke from dividing by zero; that stroke gets `v0`.
        double x = static_cast<double>(i) / std::max(1, n - 1);
        // The last stroke falls one step before the end of the span. With 2 beats at 4 per beat it
        // sits at 1.75, leaving the following downbeat free for whatever comes next.
        hit(p.loose(beat + static_cast<double>(i) / perBeat, 2.0), v0 + (v1 - v0) * x);
    }
}

// Names the sound for a melody line; play() maps each one to a synth call. Bell and Harp are
// struck or plucked and ignore the written note length.
enum class Voice { Strings, Brass, Horn, Flute, Reed, Bell, Harp };

// Renders one melody line. The notes already carry the section's transposition and their beat
// within the section, so `shift` is just the line's own offset in semitones.
void play(Piece& p, const std::vector<Note>& notes, Voice voice, double vel, int shift = 0) {
    for (const Note& n : notes) {
        // Length is measured between the written beats, not from the jittered start, so the random
        // timing moves a note without stretching it.
        double t = p.loose(n.beat), d = p.sec(n.beat + n.len) - p.sec(n.beat);
        // Leaves a gap of 5% before the next note, so repeated pitches are heard as separate
        // strokes.
        d *= 0.95;
        // Three levels multiply: the note's own, the line's, and a small random factor that keeps
        // repeated notes from sounding identical.
        double v = n.vel * vel * (0.94 + 0.06 * p.rng.uniform());
        double m = n.midi + shift;
        switch (voice) {
        case Voice::Strings:
            strings(p.mix, t, d, m, v, 1.4);
            break;
        case Voice::Brass:
            brass(p.mix, t, d, m, v);
            break;
        // The horn is the brass sound with an explicit last argument of 1.0, where the trumpet
        // case above takes the default. hornChords() passes the same value, so solo horn and horn
        // choir match in tone.
        case Voice::Horn:
            brass(p.mix, t, d, m, v, 1.0);
            break;
        case Voice::Flute:
            flute(p.mix, t, d, m, v, p.rng);
            break;
        case Voice::Reed:
            reed(p.mix, t, d, m, v);
            break;
        case Voice::Bell:
            bell(p.mix, t, m, v);
            break;
        // Used when the harp carries a melody, so it is louder than the accompaniment in harp()
        // and passes its own last argument in place of the default.
        case Voice::Harp:
            pluck(p.mix, t, m, v * 1.3, 2.0);
            break;
        }
    }
}

// Sustained chords under everything.
void pad(Piece& p, const std::vector<BarChord>& prog, double vel, int low = 55) {
    // Each chord tone draws its own jitter, so a chord is not struck as one block. Tones are held
    // 0.05 s past the chord's end, which covers the gap that a late entry of the next chord would
    // otherwise leave.
    for (const auto& bc : prog)
        for (int m : voicing(bc.chord, low))
            strings(p.mix, p.loose(bc.beat), p.sec(bc.beat + bc.len) - p.sec(bc.beat) + 0.05, m,
                    vel * 0.8);
}

// The same chords held by a horn choir, for the chorales.
void hornChords(Piece& p, const std::vector<BarChord>& prog, double vel, int low = 50) {
    // In contrast to pad(), each chord stops at 97% of its length, which lets the choir breathe
    // between chords.
    for (const auto& bc : prog)
        for (int m : voicing(bc.chord, low))
            brass(p.mix, p.loose(bc.beat), (p.sec(bc.beat + bc.len) - p.sec(bc.beat)) * 0.97, m,
                  vel * 0.6, 1.0);
}

// Broken chords in eighth notes on the harp, up and back down.
void harp(Piece& p, const std::vector<BarChord>& prog, double vel, int low = 50) {
    // Indices into `tones`, one cycle being eight eighth notes. A four-beat chord plays the full
    // arch, while a two-beat chord in a split bar gets just the climb 0, 1, 2, 3 before the next
    // chord starts again from the bottom.
    static const int order[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (const auto& bc : prog) {
        auto v = voicing(bc.chord, low);
        // Takes the three lowest entries of the voicing and repeats the first two an octave up.
        // voicing() has to return at least three tones; a fourth one is not used here.
        int tones[] = {v[0], v[1], v[2], v[0] + 12, v[1] + 12};
        // Two notes per beat, counted from the chord's start. Even steps fall on the beat at full
        // level, odd ones at three quarters.
        for (int i = 0; i < static_cast<int>(bc.len * 2); ++i)
            pluck(p.mix, p.loose(bc.beat + i * 0.5), tones[order[i % 8]],
                  vel * (i % 2 == 0 ? 1.0 : 0.75));
    }
}

// Bass figure repeated on every chord: (beat offset, length, interval above the root).
struct BassStep {
    // Both in beats, with `at` counted from the start of the chord rather than the bar.
    double at, len;
    // In semitones: 7 is the fifth above the root and 12 the octave.
    int interval;
};

// Starts the figure afresh on each chord and fits it to the chord's length. In the bar "Bb,F" with
// the Halves figure, each two-beat chord plays its root at 0, and the step at beat 2 is dropped
// both times.
void bassLine(Piece& p, const std::vector<BarChord>& prog, const std::vector<BassStep>& figure,
              double vel, int low = 33) {
    for (const auto& bc : prog) {
        int root = bassNote(bc.chord, low);
        for (const auto& s : figure) {
            // Skips steps that begin at or after the chord's end. The small tolerance keeps a step
            // lying exactly on the boundary from slipping through by rounding.
            if (s.at >= bc.len - 1e-9) continue;
            // The first note of the figure is accented, so each chord change is marked in the
            // bass.
            double v = vel * (s.at == 0 ? 1.0 : 0.85);
            // Stops a note 0.05 beat before the chord ends, so roots of two chords do not overlap.
            // The 3.8-beat Hold note is cut to 1.95 on a two-beat chord and stays 3.8 on a
            // four-beat one.
            double len = std::min(s.len, bc.len - s.at - 0.05);
            bass(p.mix, p.loose(bc.beat + s.at, 3.0),
                 p.sec(bc.beat + s.at + len) - p.sec(bc.beat + s.at), root + s.interval, v);
        }
    }
}

// Sixteenth-note string ostinato on the chord tones, accented on the beat.
void ostinato(Piece& p, const std::vector<BarChord>& prog, double vel, int low = 50) {
    // Indices into the voicing, two beats to a cycle and mostly on its first tone. A four-beat
    // chord plays the cycle twice, a three-beat bar one and a half times; the next chord restarts
    // it.
    static const int order[] = {0, 0, 2, 0, 1, 0, 2, 1};
    for (const auto& bc : prog) {
        auto v = voicing(bc.chord, low);
        // Four notes per beat, counted from the chord's start. The accent on each fourth one lands
        // on the beat as long as chords begin on whole beats.
        for (int i = 0; i < static_cast<int>(bc.len * 4); ++i)
            spiccato(p.mix, p.loose(bc.beat + i * 0.25, 3.0), v[order[i % 8]],
                     vel * (i % 4 == 0 ? 1.0 : 0.6));
    }
}

// ---------------------------------------------------------------------------------------------
// The themes, in their written keys; sections transpose them.

// Trumpet call (D minor) and its answer, eight bars each.
const char* const kCall =
    "d5>:1 d5:.5 e5:.5 f5:1 a5:1 | g5:1.5 f5:.5 d5:2 | e5>:1 e5:.5 f5:.5 g5:1 e5:1 | "
    "f5:1.5 e5:.5 d5:2 | a5>:1 a5:.5 g5:.5 f5:1 e5:.5 d5:.5 | d5:1 f5:1 bb5:2 | "
    "a5>:1 g5:.5 f5:.5 e5:1 c5:1 | c#5:1 d5:.5 e5:.5 a4:2";
// Sits over the second eight chords of kCallChords, so sections bring it in eight bars after the
// call. The call stops on a4 over an A chord, left open; the answer closes on a held d5 over Dm.
const char* const kAnswer = "a5>:1 a5:.5 bb5:.5 a5:1 f5:1 | g5:1 f5:.5 g5:.5 d5:2 | "
                            "e5:.5 f5:.5 g5:1 c6:1 bb5:.5 a5:.5 | a5:3 f5:1 | "
                            "d5>:1 d5:.5 e5:.5 f5:1 a5:1 | bb5:1.5 a5:.5 g5:1 f5:1 | "
                            "e5:1 c#5:1 e5:1 a5:1 | d5:4";
// Sixteen bars: eight under the call, ending on the dominant A, and eight under the answer, ending
// on Dm. The running version of the call fits the first eight as well.
const char* const kCallChords = "Dm Bb C Dm Dm Bb C A Dm Bb C F Dm Gm A Dm";
// The call broken into running eighths, and the held horn line that goes under it.
const char* const kCallRunning =
    "d5:.5 a4:.5 d5:.5 e5:.5 f5:.5 e5:.5 f5:.5 a5:.5 | "
    "g5:1 f5:.5 d5:.5 f5:1 d5:1 | e5:.5 c5:.5 e5:.5 f5:.5 g5:1 e5:1 | "
    "f5:1 e5:.5 c#5:.5 d5:2 | a5:.5 f5:.5 a5:.5 bb5:.5 a5:1 g5:.5 f5:.5 | "
    "f5:1 d5:.5 f5:.5 bb5:2 | a5:.5 bb5:.5 a5:.5 g5:.5 f5:.5 e5:.5 d5:.5 c5:.5 | "
    "c#5:1 d5:.5 e5:.5 a4:2";
// One note a bar, each a tone of the chord under the call: f4 over Dm, f4 over Bb, g4 over C, and
// so on to e4 over A. A change to those chords needs a matching change here.
const char* const kHornCounter = "f4:4 | f4:4 | g4:4 | a4:4 | a4:4 | bb4:4 | g4:4 | e4:4";
// The call and answer in D major, for the triumphant returns.
const char* const kCallMajor =
    "d5>:1 d5:.5 e5:.5 f#5:1 a5:1 | g5:1.5 f#5:.5 d5:2 | e5>:1 e5:.5 f#5:.5 g5:1 e5:1 | "
    "f#5:1.5 e5:.5 d5:2 | a5>:1 a5:.5 g5:.5 f#5:1 e5:.5 d5:.5 | d5:1 f#5:1 b5:2 | "
    "a5>:1 g5:.5 f#5:.5 e5:1 c#5:1 | c#5:1 d5:.5 e5:.5 a4:2";
// Has to be written out, because a transposition moves all notes equally, while the major version
// raises only f, bb and c and leaves d, e, g and a where they are.
const char* const kAnswerMajor = "a5>:1 a5:.5 b5:.5 a5:1 f#5:1 | g5:1 f#5:.5 g5:.5 d5:2 | "
                                 "e5:.5 f#5:.5 g5:1 c#6:1 b5:.5 a5:.5 | a5:3 f#5:1 | "
                                 "d5>:1 d5:.5 e5:.5 f#5:1 a5:1 | b5:1.5 a5:.5 g5:1 f#5:1 | "
                                 "e5:1 c#5:1 e5:1 a5:1 | d5:4";
// Bar for bar the same plan as kCallChords, with G standing in for Bb and Gm, A for C, and D for
// Dm and F.
const char* const kCallMajorChords = "D G A D D G A A D G A D D G A D";
// Lyrical theme (G minor) and its second, rising ending.
const char* const kSong = "g4:2 bb4:1 d5:1 | a4:3 f4:1 | bb4:1.5 c5:.5 d5:1 f5:1 | c5:2 a4:2 | "
                          "g4:1 bb4:1 d5:1 g5:1 | f5:2 e5:1 d5:1 | eb5:1.5 d5:.5 c5:1 bb4:1 | "
                          "a4:2 c#5:1 e5:1";
// The first six bars equal those of kSong; only the last two differ, climbing to bb5 and holding
// a5 where kSong falls back to a4. A correction to the shared bars has to be made in both strings.
const char* const kSongRising =
    "g4:2 bb4:1 d5:1 | a4:3 f4:1 | bb4:1.5 c5:.5 d5:1 f5:1 | c5:2 a4:2 | "
    "g4:1 bb4:1 d5:1 g5:1 | f5:2 e5:1 d5:1 | eb5:1 f5:1 g5:1 bb5:1 | a5:4";
// The same eight chords twice, so kSong and kSongRising fit either half. Both halves end on A, the
// dominant of D minor, which prepares a section in that key.
const char* const kSongChords = "Gm Dm Bb F Gm Dm Eb A Gm Dm Bb F Gm Dm Eb A";
// The slow climb of the builds (D minor).
const char* const kClimb = "d4:4 | e4:4 | f4:4 | g4:4 | bb4:4 | a4:4 | c#5:4 | e5:2 a4:2";
// Eight bars closing on two of A, so the build ends on the dominant with its tension unresolved
// and the next section supplies the arrival.
const char* const kClimbChords = "Dm C Bb Gm Gm Dm A A";
// Major-key march (F major); its second half turns to B, the door to E minor.
const char* const kMarch = "c5>:1 f5:1 a5:1.5 g5:.5 | g5:2 e5:1 c5:1 | d5:1 f5:1 a5:1.5 f5:.5 | "
                           "bb5:2 a5:1 g5:1 | a5:1.5 g5:.5 f5:1 c5:1 | e5:1 g5:1 c6:2 | "
                           "bb5:1 a5:1 g5:1 f5:1 | e5:2 g5:2";
// Fits only the second half of kMarchChords, and its last bar spells out the B chord. Transposed,
// the door opens elsewhere: 2 semitones up it ends on C#, leading to F sharp minor, and 5 up on E,
// leading to A minor. The battle plan places those keys directly after.
const char* const kMarchHigh =
    "c5>:1 f5:1 a5:1.5 g5:.5 | g5:2 e5:1 c5:1 | d5:1 f5:1 a5:1 d6:1 | "
    "d6:2 c6:1 bb5:1 | bb5:1.5 a5:.5 g5:1 d5:1 | f5:1.5 e5:.5 d5:1 bb4:1 | "
    "c5:1 e5:1 g5:1 c6:1 | b5:2 f#5:1 d#5:1";
// Only the second eight bars change key. Sections that should stay in the home key repeat the
// plain eight-bar progression and play kMarch over both halves.
const char* const kMarchChords = "F C Dm Bb F C Bb C F C Dm Bb Gm Bb C B";
// Night piece (F major) for the calm stretches.
const char* const kNocturne = "c5:2 a4:1 c5:1 | f5:3 e5:1 | d5:1.5 c5:.5 bb4:1 d5:1 | c5:4 | "
                              "a4:1 bb4:1 c5:1 f5:1 | g5:2 f5:1 e5:1 | d5:1 c5:1 bb4:1 g4:1 | f4:4";
// Eight bars, the seventh split between Bb and C. Sections that put two bars of F in front must
// start the melody at bar 2 to stay aligned.
const char* const kNocturneChords = "F Dm Bb F F C Bb,C F";
// Scherzo in 3/4 (A minor), sixteen bars.
const char* const kScherzo = "a5:1 e5:1 a5:1 | c6:2 b5:1 | b5:1 g#5:1 b5:1 | e5:3 | "
                             "f5:1 e5:1 d5:1 | e5:1 c5:1 a4:1 | b4:1 c5:1 d5:1 | e5:3 | "
                             "a5:1 e5:1 a5:1 | c6:2 d6:1 | e6:1 d6:1 c6:1 | b5:3 | "
                             "c6:1 b5:1 a5:1 | g#5:1 f5:1 e5:1 | d5:1 b4:1 g#4:1 | a4:3";
// The string holds no metre; the bars become three beats long because the section passes its own
// beatsPerBar to the parser.
const char* const kScherzoChords = "Am Am E Am Dm Am E E Am F C G Am E E7 Am";
// Chorale (B flat major), half-bar chords.
const char* const kChorale = "d5:2 c5:2 | bb4:2 c5:2 | d5:2 eb5:2 | f5:4 | "
                             "eb5:2 d5:2 | c5:2 bb4:2 | a4:2 c5:2 | bb4:4";
// Eight bars but thirteen chords: bars 4, 7 and 8 hold a single chord, the others split in two.
// Whatever follows the chords, such as bass and drums, has to cope with two-beat lengths here.
const char* const kChoraleChords = "Bb,F Gm,F Bb,Eb F Eb,Bb F,Gm F Bb";
// Lament (D minor), slow.
const char* const kLament = "a4:3 bb4:1 | a4:2 g4:1 f4:1 | e4:2 f4:1 g4:1 | a4:4 | "
                            "d5:3 c5:1 | bb4:2 a4:1 g4:1 | f4:1 e4:1 d4:1 e4:1 | d4:4";
// One chord a bar for eight bars, so playing the lament twice takes this string repeated twice.
const char* const kLamentChords = "Dm Dm A Dm Bb Gm A Dm";
// The title tune (D major) and the horn call that answers it.
const char* const kTune = "f#4:1 a4:1 d5:1.5 c#5:.5 | b4:2 a4:1 f#4:1 | g4:1 b4:1 d5:1 e5:1 | "
                          "a4:1 c#5:1 e5:2 | f#5:1.5 e5:.5 d5:1 a4:1 | b4:1 d5:1 f#5:2 | "
                          "g5:1 f#5:1 e5:1 d5:1 | c#5:1 d5:.5 c#5:.5 a4:2";
// Ends on A, the dominant, under the tune's closing a4, so the tune can repeat or lead on to the
// horn call.
const char* const kTuneChords = "D Bm G A D Bm Em A";
// The last four bars are the same notes as kHornCallTop, which enters four bars later as a
// doubling; edit the two together.
const char* const kHornCall = "d4:1 g4:1.5 a4:.5 b4:1 | c#5:2 a4:1 e4:1 | f#4:1.5 a4:.5 c#5:2 | "
                              "d5:1 c#5:1 b4:2 | b4:1 d5:1 g5:1.5 f#5:.5 | f#5:2 e5:1 d5:1 | "
                              "e5:1.5 d5:.5 b4:1 g4:1 | a4:4";
// Its climax, which the flute doubles an octave up.
const char* const kHornCallTop = "b4:1 d5:1 g5:1.5 f#5:.5 | f#5:2 e5:1 d5:1 | "
                                 "e5:1.5 d5:.5 b4:1 g4:1 | a4:4";
// In the last bar the horn holds a4, a tone of both Asus4 and A, while the suspended fourth
// resolves underneath it.
const char* const kHornCallChords = "G A F#m Bm G D/F# Em Asus4,A";

// ---------------------------------------------------------------------------------------------
// Sections.

// A melody of a section, entering at `bar` (counted from the section's start).
struct Line {
    // Counted from zero and in the section's own metre: bar 8 is beat 32 in 4/4 and beat 24 in
    // 3/4.
    int bar;
    const char* melody;
    Voice voice;
    double vel;
    // In semitones, so -12 doubles a melody an octave lower.
    int shift = 0; // octaves and the like, on top of the section's transposition
};

// Each value stands for a figure in bassSection(). Waltz spans three beats; the other figures are
// laid out for four.
enum class Bass { None, Hold, Halves, Song, Gallop, Pedal, Walk, Waltz };
// Each value stands for a case in drumSection(). Waltz uses 12-step patterns for 3/4, and the
// other stepped patterns have 16 for 4/4, so the choice has to agree with the section's
// beatsPerBar.
enum class Drums {
    None,
    Timpani,
    MarchIntro,
    Groove,
    GrooveBusy,
    Ride,
    Swell,
    March,
    Waltz,
    Finale
};

// What goes under the lines of a section.
struct Backing {
    // The plans set these fields by name, and designated initializers must follow declaration
    // order, so reordering the fields breaks the section tables.
    double pad = 0, harp = 0, ostinato = 0, chorale = 0; // accompaniment levels, 0 is tacet
    Bass bass = Bass::None;
    double bassVel = 0.7;
    Drums drums = Drums::None;
    // Scales all drums of the section, including the closing roll.
    double drumVel = 1.0;
    // Works with any drum style, None included, because it is rendered after the bar loop.
    bool rollOut = false; // a snare roll over the last two beats leads into the next section
};

// A section's length comes from its chords alone. A melody running past them is not cut and would
// sound over the next section, so the lines have to fit the number of bars.
struct Section {
    const char* name;
    // Nothing checks this against the transposition, so the two must be changed together.
    const char* key; // for the printed plan only
    double bpm;
    int beatsPerBar;
    // Counted from the key the theme is written in, not from the piece's home key: the B flat
    // chorale with 4 sounds in D major, and the A minor scherzo with -5 in E minor.
    int transpose;      // semitones, applied to the chords and every line
    std::string chords; // one chord per bar ("X,Y" splits a bar): its bars are the section's
    std::vector<Line> lines;
    Backing backing;
};

// Parses with beat 0 at the section's start, so chords share a time base with Piece and with the
// melodies.
std::vector<BarChord> chordsOf(const Section& s) {
    return parseProgression(s.chords, 0, s.transpose, s.beatsPerBar);
}

// The end of the last chord is the length of the section. The chord string must yield at least one
// chord, since back() on an empty list is undefined.
double beatsOf(const Section& s) {
    auto prog = chordsOf(s);
    return prog.back().beat + prog.back().len;
}

// Sixteen bars of 4/4 at 132 bpm are 64 beats, or about 29.1 s. The total length and each
// section's start both come from here, which keeps the buffer and the timeline in step.
double secondsOf(const Section& s) {
    return beatsOf(s) * 60.0 / s.bpm;
}

// Goes through the section bar by bar, turning the chosen style into step patterns and single
// strokes. The small functions below hold the balance between the instruments, so the patterns
// deal only in relative levels.
void drumSection(Piece& p, const Section& s, const std::vector<BarChord>& prog) {
    const double bar = s.beatsPerBar, dv = s.backing.drumVel;
    // Rounded rather than truncated, so a tiny error in the chord lengths cannot lose the last
    // bar.
    const int bars = static_cast<int>(std::lround(beatsOf(s) / bar));
    Rng& rng = p.rng;
    Hit kickHit = [&](double t, double v) { kick(p.mix, t, v * dv); };
    Hit snareHit = [&](double t, double v) { snare(p.mix, t, v * dv, rng); };
    // Hat, ride and crash are one cymbal call, told apart by their level and the fourth argument.
    Hit hat = [&](double t, double v) { cymbal(p.mix, t, v * 0.5 * dv, 0.035, rng); };
    Hit ride = [&](double t, double v) { cymbal(p.mix, t, v * 0.4 * dv, 0.12, rng); };
    Hit crash = [&](double t, double v) { cymbal(p.mix, t, v * 0.8 * dv, 0.9, rng); };
    // The toms keep fixed pitches and do not follow the harmony, unlike the timpani.
    Hit lowTom = [&](double t, double v) { drum(p.mix, t, 45, v * 0.8 * dv, 0.22, rng); };
    Hit highTom = [&](double t, double v) { drum(p.mix, t, 52, v * 0.7 * dv, 0.18, rng); };
    // Timpani tuned to the root of the bar's chord.
    auto timp = [&](int b, double beat, double v, int interval = 0) {
        // Looks up the chord at the exact beat, so a split bar is tuned correctly: in the
        // chorale's second bar, "Gm,F", a stroke on beat 2 takes the root of F.
        int root = bassNote(chordAt(prog, b * bar + beat), 33) + interval;
        drum(p.mix, p.loose(b * bar + beat, 2.0), root, v * dv, 0.45, rng);
    };
    // Exact time without jitter, for strokes that should land together.
    auto at = [&](int b, double beat = 0) { return p.sec(b * bar + beat); };
    // Shared by the march introduction and the ordinary bars of the March style.
    const char* marchSnare = "x..ox.o.x..oxoxo";

    for (int b = 0; b < bars; ++b) {
        // Bars count from 0, so the fill comes in the eighth bar of each group, leading to the
        // crash that several styles place on the bar after it.
        const bool fill = b % 8 == 7, last = b == bars - 1;
        switch (s.backing.drums) {
        case Drums::None:
            break;
        case Drums::Timpani:
            timp(b, 0, 0.7);
            // Every second bar adds a softer stroke halfway through, on beat 2 in 4/4.
            if (b % 2 == 1) timp(b, bar / 2, 0.4);
            break;
        case Drums::MarchIntro:
            // Rises by 0.1 a bar, from 0.6 to 0.9 over the four bars of the opening. Nothing caps
            // it, so a longer section would keep getting louder.
            steps(p, marchSnare, b * bar, snareHit, 0.6 + 0.1 * b);
            timp(b, 0, 0.9);
            // Five semitones below the root is the fifth of the chord an octave down, giving the
            // usual alternation of two drums.
            timp(b, 2, 0.7, -5);
            if (b == 0) crash(at(0), 1.0);
            steps(p, "x.......x.......", b * bar, kickHit);
            // Hats join in the third bar, so the texture thickens as well as the level.
            if (b >= 2) steps(p, "x.x.x.x.x.x.x.x.", b * bar, hat, 0.8);
            break;
        case Drums::Groove:
        case Drums::GrooveBusy:
            // Odd and even bars use different kick patterns, which makes the groove a two-bar
            // phrase.
            steps(p, b % 2 ? "x.....x.x.x...x." : "x.....x.x.....x.", b * bar, kickHit);
            steps(p, fill ? "....x.....x.xxxx" : "....x..o....x...", b * bar, snareHit);
            // The busy version fills the gaps between the eighth notes with ghost strokes, making
            // sixteenths.
            steps(p, s.backing.drums == Drums::GrooveBusy ? "xoxoxoxoxoxoxoxo" : "x.x.x.x.x.x.x.x.",
                  b * bar, hat);
            // The fill descends from the high tom at steps 8 and 10 to the low tom at 10 and 12,
            // on top of the denser snare pattern.
            if (fill) {
                steps(p, "........x.x.....", b * bar, highTom);
                steps(p, "..........x.x...", b * bar, lowTom);
            }
            if (b % 8 == 0) crash(at(b), 1.0);
            break;
        case Drums::Ride:
            steps(p, "x.........x.....", b * bar, kickHit);
            steps(p, fill ? "........x...xxxx" : "........x.......", b * bar, snareHit);
            steps(p, "x.x.x.x.x.x.x.x.", b * bar, ride, 0.8);
            // Toms enter from the ninth bar, giving the second half of a sixteen-bar theme more
            // weight.
            if (b >= 8) steps(p, "......x.......x.", b * bar, lowTom, 0.6);
            if (b % 8 == 0) crash(at(b), 0.8);
            break;
        case Drums::Swell: {
            // One rise from 0.3 to 1.0 across the whole section, however long: with 8 bars, bar 3
            // gets 0.6 and bar 7 gets 1.0. The max avoids dividing by zero in a section of one
            // bar.
            double swell = 0.3 + 0.7 * b / std::max(1, bars - 1);
            timp(b, 0, swell);
            steps(p, "x..x..x.x..x..x.", b * bar, lowTom, swell);
            steps(p, "..x..x.....x..x.", b * bar, highTom, swell * 0.8);
            // The kick waits for the second half, so the build gains an instrument as well as
            // level.
            if (b >= bars / 2) steps(p, "x...x...x...x...", b * bar, kickHit, swell);
            break;
        }
        case Drums::March:
            steps(p, "x...x...x...x...", b * bar, kickHit, 0.9);
            steps(p, fill ? "x..ox.o.x.x.xxxx" : marchSnare, b * bar, snareHit, 0.85);
            timp(b, 0, 0.6);
            if (b % 4 == 0) crash(at(b), 0.9);
            break;
        case Drums::Waltz:
            steps(p, "x...........", b * bar, kickHit, 0.9);
            // The ghost stroke on the second beat and the full one on the third leave the downbeat
            // to the kick.
            steps(p, fill ? "....x...xxxx" : "....o...x...", b * bar, snareHit, 0.7);
            steps(p, "x.x.x.x.x.x.", b * bar, hat, 0.8);
            if (b % 4 == 0) timp(b, 0, 0.6);
            if (b % 8 == 0) crash(at(b), 0.8);
            break;
        case Drums::Finale:
            // Kick and crash use the exact beat, so the hit at the start of each bar is struck as
            // one.
            kickHit(at(b), 1.0);
            crash(at(b), 1.0);
            timp(b, 0, 1.0);
            // The bars between the hits get two snare strokes, and the one before the last adds
            // four quick ones to push into the final chord. The last bar has no snare; a timpani
            // roll dies away from 1.0 to 0.3 instead, 21 strokes over 3.5 beats in 4/4.
            if (!last)
                steps(p, b == bars - 2 ? "........x.x.xxxx" : "........x.x.....", b * bar, snareHit,
                      0.8);
            else
                roll(p, b * bar, bar - 0.5, 1.0, 0.3, 6, [&](double t, double v) {
                    // Calls drum() directly because roll() already hands over a jittered time in
                    // seconds, while timp() expects a bar and a beat.
                    drum(p.mix, t, bassNote(prog.back().chord, 33), v * dv, 0.45, rng);
                });
            break;
        }
    }
    // Eight strokes growing from 0.3 to 1.0, laid over whatever the last bar already plays. The
    // final one comes a quarter beat before the section ends, so the next downbeat stands clear.
    if (s.backing.rollOut) roll(p, bars * bar - 2, 2, 0.3, 1.0, 4, snareHit);
}

// Translates the bass style into steps relative to a chord, which bassLine() repeats and trims
// along the progression.
void bassSection(Piece& p, const Section& s, const std::vector<BarChord>& prog) {
    std::vector<BassStep> figure;
    switch (s.backing.bass) {
    case Bass::None:
        return;
    case Bass::Hold:
        figure = {{0, 3.8, 0}};
        break;
    case Bass::Halves:
        figure = {{0, 1.9, 0}, {2, 1.9, 7}};
        break;
    case Bass::Song:
        // The short fifth on the last half beat is a pick-up into the next chord. On a two-beat
        // chord it is dropped, along with the second root.
        figure = {{0, 1.9, 0}, {2, 1.4, 0}, {3.5, .45, 7}};
        break;
    case Bass::Gallop:
        // Steady eighths that jump an octave on the second and fourth beats and end on the fifth.
        figure = {{0, .45, 0}, {.5, .45, 0},  {1, .45, 12}, {1.5, .45, 0},
                  {2, .45, 0}, {2.5, .45, 0}, {3, .45, 12}, {3.5, .45, 7}};
        break;
    case Bass::Pedal:
        // Eight repeated roots. They restart on each chord's own root, so the line moves with the
        // harmony instead of holding one note.
        for (int i = 0; i < 8; ++i)
            figure.push_back({i * 0.5, 0.4, 0});
        break;
    case Bass::Walk:
        figure = {{0, .9, 0}, {1, .9, 7}, {2, .9, 12}, {3, .9, 7}};
        break;
    case Bass::Waltz:
        figure = {{0, 1.8, 0}, {2, .9, 7}};
        break;
    }
    bassLine(p, prog, figure, s.backing.bassVel);
}

// Renders one section from `start` seconds on; returns where the next one starts.
double renderSection(Score& score, double start, const Section& s) {
    // Tempo and metre are new for each section, while the mix and the generator carry on from the
    // one before.
    Piece p{score.mix, score.rng, s.bpm, start, static_cast<double>(s.beatsPerBar)};
    auto prog = chordsOf(s);
    // Melodies and chords get the same transposition, which keeps them in one key. The line's own
    // shift is added later, in play().
    for (const Line& line : s.lines)
        play(p, parseMelody(line.melody, line.bar * p.beatsPerBar, s.transpose, p.beatsPerBar),
             line.voice, line.vel, line.shift);
    // A level of 0 skips the layer entirely, so it also draws nothing from the random generator.
    // The order of the layers decides which random numbers each one gets.
    if (s.backing.pad > 0) pad(p, prog, s.backing.pad);
    if (s.backing.harp > 0) harp(p, prog, s.backing.harp, 52);
    if (s.backing.ostinato > 0) ostinato(p, prog, s.backing.ostinato);
    if (s.backing.chorale > 0) hornChords(p, prog, s.backing.chorale);
    bassSection(p, s, prog);
    drumSection(p, s, prog);
    // Returns the written end of the section, not the moment its last sound fades, so tails
    // overlap the next section and the tempo grid stays exact.
    return start + secondsOf(s);
}

// Renders the sections one after another and prints the plan.
std::vector<float> renderSuite(const char* title, const std::vector<Section>& plan, uint64_t seed,
                               double tailSec, double wet, double loudnessDb) {
    const double lead = 0.02; // room for the first hit's early play
    // Starts from the same lead-in as `t` below, so the last section ends exactly at `total`.
    double total = lead;
    for (const Section& s : plan)
        total += secondsOf(s);
    // The extra tail gives the last notes room to ring out after the final beat.
    Score score(total + tailSec, seed);
    std::fprintf(stderr, "%s: %zu sections, %d:%02d\n", title, plan.size(),
                 static_cast<int>(total) / 60, static_cast<int>(total) % 60);
    double t = lead;
    for (const Section& s : plan) {
        // Printed just before the section is rendered, so the plan also shows progress. Times are
        // cut to whole seconds.
        std::fprintf(stderr, "  %2d:%02d  %-30s %-10s %3.0f bpm %d/4\n", static_cast<int>(t) / 60,
                     static_cast<int>(t) % 60, s.name, s.key, s.bpm, s.beatsPerBar);
        t = renderSection(score, t, s);
    }
    // The last argument is four fifths of the tail, 2.8 s for the battle piece's 3.5 s.
    return score.mix.finish(wet, loudnessDb, tailSec * 0.8);
}

// Puts a space between copies, so the last chord of one does not run into the first of the next:
// "Am E" twice becomes "Am E Am E".
std::string repeat(const char* chords, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += std::string(i ? " " : "") + chords;
    return all;
}

// Joins progressions with a space, and their bar counts add up. Two bars of F and two nocturnes
// make 18 bars, which is why the melodies there enter at bars 2 and 10.
std::string cat(std::initializer_list<const char*> parts) {
    std::string all;
    for (const char* part : parts)
        all += std::string(all.empty() ? "" : " ") + part;
    return all;
}

// The first eight bars of kCallChords, for a section where the call goes unanswered and stops on
// the dominant.
const char* const kCallOnlyChords = "Dm Bb C Dm Dm Bb C A";

// ---------------------------------------------------------------------------------------------
// Battle: starts on the drums at once, since it begins when the player presses play. Three
// acts of fighting (the call, the song, the march, in ever higher keys and faster tempi) are
// parted by two calm stretches (nocturne, lament, chorale, bells), and the last build brings
// the call back in D major before the closing hits.

std::vector<float> battleTheme() {
    using V = Voice;
    // clang-format off
    const std::vector<Section> plan = {
        // Act one: the old battle theme.
        {"Opening drums", "D minor", 132, 4, 0, "Dm Dm Dm A",
         {},
         {.pad = .45, .bass = Bass::Gallop, .drums = Drums::MarchIntro, .rollOut = true}},
        {"Call to arms", "D minor", 132, 4, 0, kCallChords,
         {{0, kCall, V::Brass, .95},
          {8, kAnswer, V::Brass, 1.0}},
         {.pad = .6, .ostinato = .5, .bass = Bass::Gallop, .bassVel = .8, .drums = Drums::Groove}},
        {"Song", "G minor", 132, 4, 0, kSongChords,
         {{0, kSong, V::Strings, 1.3},
          {8, kSongRising, V::Brass, .85},
          {8, kSongRising, V::Strings, .8, -12}},
         {.pad = .6, .harp = .5, .bass = Bass::Song, .bassVel = .8, .drums = Drums::Ride}},
        {"Climb", "D minor", 132, 4, 0, kClimbChords,
         {{0, kClimb, V::Brass, .7},
          {0, kClimb, V::Strings, .8, -12}},
         {.pad = .6, .bass = Bass::Pedal, .bassVel = .75, .drums = Drums::Swell, .rollOut = true}},
        {"Running call", "D minor", 132, 4, 0, kCallChords,
         {{0, kCallRunning, V::Strings, 1.3},
          {0, kCallRunning, V::Flute, .5},
          {0, kHornCounter, V::Horn, .75},
          {8, kAnswer, V::Brass, 1.0},
          {8, kAnswer, V::Flute, .55}},
         {.pad = .6, .ostinato = .55, .bass = Bass::Gallop, .bassVel = .8, .drums = Drums::GrooveBusy}},
        {"March", "F major", 132, 4, 0, kMarchChords,
         {{0, kMarch, V::Brass, 1.0},
          {8, kMarchHigh, V::Brass, 1.0},
          {8, kMarchHigh, V::Strings, .9, -12}},
         {.pad = .6, .ostinato = .4, .bass = Bass::Walk, .bassVel = .8, .drums = Drums::March}},
        {"The call a step higher", "E minor", 132, 4, 2, kCallChords,
         {{0, kCall, V::Brass, 1.0},
          {0, kCall, V::Strings, .9, -12},
          {8, kAnswer, V::Brass, 1.0},
          {8, kAnswer, V::Strings, .9, -12},
          {8, kAnswer, V::Flute, .4}},
         {.pad = .6, .ostinato = .6, .bass = Bass::Gallop, .bassVel = .8, .drums = Drums::GrooveBusy}},
        // First calm.
        {"Nocturne", "F major", 84, 4, 0, cat({"F F", kNocturneChords, kNocturneChords}),
         {{2, kNocturne, V::Flute, .9},
          {10, kNocturne, V::Reed, .85}},
         {.pad = .45, .harp = .55, .bass = Bass::Hold, .bassVel = .45}},
        {"The call remembered", "D minor", 84, 4, 0, kCallOnlyChords,
         {{0, kCall, V::Horn, 1.1, -12}},
         {.pad = .5, .harp = .4, .bass = Bass::Hold, .bassVel = .45, .drums = Drums::Timpani, .drumVel = .5}},
        {"Lament", "D minor", 66, 4, 0, repeat(kLamentChords, 2),
         {{0, kLament, V::Strings, 1.2},
          {8, kLament, V::Flute, .8, 12},
          {8, kLament, V::Strings, .7}},
         {.pad = .5, .harp = .35, .bass = Bass::Hold, .bassVel = .5}},
        {"Chorale", "B flat major", 72, 4, 0, kChoraleChords,
         {{0, kChorale, V::Horn, .9}},
         {.pad = .4, .chorale = .8, .bass = Bass::Halves, .bassVel = .45, .drums = Drums::Timpani, .drumVel = .4}},
        // Act two.
        {"Scherzo", "A minor", 160, 3, 0, cat({"Am Am Am E", kScherzoChords, kScherzoChords}),
         {{4, kScherzo, V::Flute, .9},
          {20, kScherzo, V::Strings, 1.2},
          {20, kScherzo, V::Bell, .5}},
         {.ostinato = .5, .bass = Bass::Waltz, .drums = Drums::Waltz, .drumVel = .6}},
        {"Scherzo, stormier", "D minor", 160, 3, 5, repeat(kScherzoChords, 2),
         {{0, kScherzo, V::Brass, .9, -12},
          {16, kScherzo, V::Strings, 1.2, -12},
          {16, kScherzo, V::Flute, .5}},
         {.pad = .5, .ostinato = .6, .bass = Bass::Waltz, .bassVel = .8, .drums = Drums::Waltz, .rollOut = true}},
        {"Horn song", "G minor", 112, 4, 0, kSongChords,
         {{0, kSong, V::Horn, 1.1},
          {8, kSongRising, V::Brass, .85},
          {8, kSongRising, V::Strings, .8, -12}},
         {.pad = .55, .ostinato = .45, .bass = Bass::Song, .bassVel = .75, .drums = Drums::Timpani, .drumVel = .7}},
        {"The call in G minor", "G minor", 126, 4, 5, kCallChords,
         {{0, kCall, V::Strings, 1.2, -12},
          {8, kAnswer, V::Horn, 1.0, -12},
          {8, kAnswer, V::Flute, .45}},
         {.pad = .55, .harp = .4, .bass = Bass::Song, .bassVel = .7, .drums = Drums::Ride}},
        {"Build", "D minor", 120, 4, 0, kClimbChords,
         {{0, kClimb, V::Brass, .75},
          {0, kClimb, V::Strings, .8, -12}},
         {.pad = .6, .bass = Bass::Pedal, .bassVel = .75, .drums = Drums::Swell, .rollOut = true}},
        {"Running call in E minor", "E minor", 144, 4, 2, repeat(kCallChords, 2),
         {{0, kCallRunning, V::Strings, 1.3},
          {0, kCallRunning, V::Flute, .5},
          {0, kHornCounter, V::Horn, .75},
          {8, kAnswer, V::Brass, 1.0},
          {8, kAnswer, V::Flute, .5},
          {16, kCall, V::Brass, 1.0},
          {16, kCall, V::Strings, .9, -12},
          {24, kAnswer, V::Brass, 1.0},
          {24, kAnswer, V::Strings, .9, -12},
          {24, kAnswer, V::Flute, .4}},
         {.pad = .6, .ostinato = .6, .bass = Bass::Gallop, .bassVel = .85, .drums = Drums::GrooveBusy}},
        {"March in G", "G major", 138, 4, 2, kMarchChords,
         {{0, kMarch, V::Brass, 1.0},
          {8, kMarchHigh, V::Brass, 1.0},
          {8, kMarchHigh, V::Strings, .9, -12}},
         {.pad = .6, .ostinato = .45, .bass = Bass::Walk, .bassVel = .8, .drums = Drums::March}},
        {"The call in F sharp minor", "F# minor", 138, 4, 4, kCallChords,
         {{0, kCall, V::Brass, 1.0, -12},
          {0, kCall, V::Strings, .9},
          {8, kAnswer, V::Brass, 1.0, -12},
          {8, kAnswer, V::Strings, .9},
          {8, kAnswer, V::Flute, .4}},
         {.pad = .6, .ostinato = .6, .bass = Bass::Gallop, .bassVel = .85, .drums = Drums::GrooveBusy}},
        {"Triumph", "D major", 132, 4, 0, kCallMajorChords,
         {{0, kCallMajor, V::Brass, 1.0},
          {0, kCallMajor, V::Strings, .9, -12},
          {8, kAnswerMajor, V::Brass, 1.0},
          {8, kAnswerMajor, V::Strings, .9, -12},
          {8, kAnswerMajor, V::Flute, .45}},
         {.pad = .65, .ostinato = .55, .bass = Bass::Gallop, .bassVel = .8, .drums = Drums::GrooveBusy}},
        // Second calm.
        {"March in D", "D major", 144, 4, -3, repeat("F C Dm Bb F C Bb C", 2),
         {{0, kMarch, V::Brass, 1.0},
          {8, kMarch, V::Strings, 1.1},
          {8, kMarch, V::Bell, .4, 12}},
         {.pad = .55, .ostinato = .5, .bass = Bass::Walk, .bassVel = .8, .drums = Drums::March}},
        {"Song, quietly", "G minor", 100, 4, 0, kSongChords,
         {{0, kSong, V::Reed, .9},
          {8, kSongRising, V::Strings, 1.0}},
         {.pad = .45, .harp = .5, .bass = Bass::Song, .bassVel = .5}},
        {"Bells", "D major", 76, 4, -3, repeat(kNocturneChords, 2),
         {{0, kNocturne, V::Bell, .9, 12},
          {8, kNocturne, V::Flute, .9},
          {8, kNocturne, V::Bell, .4, 12}},
         {.pad = .45, .harp = .5, .bass = Bass::Hold, .bassVel = .4}},
        {"Chorale in D", "D major", 72, 4, 4, kChoraleChords,
         {{0, kChorale, V::Strings, 1.1},
          {0, kChorale, V::Flute, .45, 12}},
         {.chorale = .7, .bass = Bass::Halves, .bassVel = .45, .drums = Drums::Timpani, .drumVel = .45}},
        {"Night call", "C minor", 90, 4, -2, kCallChords,
         {{0, kCall, V::Reed, .9},
          {8, kAnswer, V::Flute, .85},
          {8, kAnswer, V::Strings, .7, -12}},
         {.pad = .5, .harp = .45, .bass = Bass::Hold, .bassVel = .45, .drums = Drums::Timpani, .drumVel = .4}},
        // Act three.
        {"War drums", "C minor", 120, 4, -2, kClimbChords,
         {{0, kClimb, V::Horn, .8},
          {0, kClimb, V::Strings, .8, -12}},
         {.pad = .55, .bass = Bass::Pedal, .bassVel = .75, .drums = Drums::Swell, .rollOut = true}},
        {"Scherzo in E minor", "E minor", 168, 3, -5, repeat(kScherzoChords, 2),
         {{0, kScherzo, V::Strings, 1.2},
          {0, kScherzo, V::Flute, .4, 12},
          {16, kScherzo, V::Brass, .95}},
         {.pad = .5, .ostinato = .6, .bass = Bass::Waltz, .bassVel = .8, .drums = Drums::Waltz}},
        {"March in B flat", "B flat major", 132, 4, 5, kMarchChords,
         {{0, kMarch, V::Horn, 1.0, -12},
          {0, kMarch, V::Strings, .9},
          {8, kMarchHigh, V::Brass, 1.0, -12},
          {8, kMarchHigh, V::Strings, .8}},
         {.pad = .6, .ostinato = .45, .bass = Bass::Walk, .bassVel = .8, .drums = Drums::March}},
        {"Running call in A minor", "A minor", 140, 4, -5, kCallChords,
         {{0, kCallRunning, V::Strings, 1.3},
          {0, kCallRunning, V::Flute, .5, 12},
          {0, kHornCounter, V::Horn, .75},
          {8, kAnswer, V::Brass, 1.0},
          {8, kAnswer, V::Flute, .5, 12}},
         {.pad = .6, .ostinato = .6, .bass = Bass::Gallop, .bassVel = .85, .drums = Drums::GrooveBusy}},
        {"The call in B minor", "B minor", 136, 4, -3, kCallChords,
         {{0, kCall, V::Horn, 1.1},
          {0, kCall, V::Strings, .8, -12},
          {8, kAnswer, V::Brass, 1.0},
          {8, kAnswer, V::Flute, .45, 12}},
         {.pad = .6, .ostinato = .55, .bass = Bass::Gallop, .bassVel = .85, .drums = Drums::GrooveBusy}},
        {"Horn song in C minor", "C minor", 112, 4, 5, kSongChords,
         {{0, kSong, V::Horn, 1.1},
          {8, kSongRising, V::Brass, .85},
          {8, kSongRising, V::Strings, .8, -12}},
         {.pad = .55, .ostinato = .45, .bass = Bass::Song, .bassVel = .75, .drums = Drums::Ride}},
        {"Scherzo in G minor", "G minor", 176, 3, -2, repeat(kScherzoChords, 2),
         {{0, kScherzo, V::Flute, .9},
          {0, kScherzo, V::Reed, .5, -12},
          {16, kScherzo, V::Strings, 1.2},
          {16, kScherzo, V::Brass, .8, -12}},
         {.pad = .45, .ostinato = .6, .bass = Bass::Waltz, .bassVel = .8, .drums = Drums::Waltz, .rollOut = true}},
        {"Lament before the last battle", "D minor", 66, 4, 0, kLamentChords,
         {{0, kLament, V::Reed, .9}},
         {.pad = .45, .harp = .4, .bass = Bass::Hold, .bassVel = .45}},
        {"The long build", "D minor", 108, 4, 0, repeat(kClimbChords, 3),
         {{0, kClimb, V::Strings, .9, -12},
          {8, kClimb, V::Horn, .8},
          {8, kClimb, V::Strings, .8, -12},
          {16, kClimb, V::Brass, .9},
          {16, kClimb, V::Strings, .9, -12}},
         {.pad = .6, .bass = Bass::Pedal, .bassVel = .75, .drums = Drums::Swell, .rollOut = true}},
        {"Call to arms, last time", "D minor", 132, 4, 0, kCallChords,
         {{0, kCall, V::Brass, 1.0},
          {0, kCall, V::Strings, .9, -12},
          {0, kCall, V::Flute, .35, 12},
          {8, kAnswer, V::Brass, 1.0},
          {8, kAnswer, V::Strings, .9, -12},
          {8, kAnswer, V::Flute, .4}},
         {.pad = .65, .ostinato = .6, .bass = Bass::Gallop, .bassVel = .85, .drums = Drums::GrooveBusy}},
        {"Song rising", "G minor", 132, 4, 0, kSongChords,
         {{0, kSong, V::Strings, 1.3},
          {0, kSong, V::Horn, .6, -12},
          {8, kSongRising, V::Brass, .9},
          {8, kSongRising, V::Strings, .8, -12},
          {8, kSongRising, V::Flute, .4, 12}},
         {.pad = .6, .harp = .45, .bass = Bass::Song, .bassVel = .8, .drums = Drums::Ride}},
        {"March, full", "F major", 132, 4, 0, repeat("F C Dm Bb F C Bb C", 2),
         {{0, kMarch, V::Brass, 1.0},
          {0, kMarch, V::Strings, .9, -12},
          {8, kMarch, V::Brass, 1.0},
          {8, kMarch, V::Strings, .9, -12},
          {8, kMarch, V::Flute, .45}},
         {.pad = .6, .ostinato = .45, .bass = Bass::Walk, .bassVel = .8, .drums = Drums::March}},
        {"Chorale, in full", "D major", 96, 4, 4, kChoraleChords,
         {{0, kChorale, V::Brass, 1.0},
          {0, kChorale, V::Strings, 1.0, -12},
          {0, kChorale, V::Flute, .4, 12}},
         {.pad = .6, .chorale = .8, .bass = Bass::Halves, .bassVel = .8, .drums = Drums::Timpani, .drumVel = 1.0, .rollOut = true}},
        {"Triumph, last time", "D major", 132, 4, 0, kCallMajorChords,
         {{0, kCallMajor, V::Brass, 1.0},
          {0, kCallMajor, V::Strings, .9, -12},
          {0, kCallMajor, V::Flute, .35, 12},
          {8, kAnswerMajor, V::Brass, 1.0},
          {8, kAnswerMajor, V::Strings, .9, -12},
          {8, kAnswerMajor, V::Flute, .45}},
         {.pad = .7, .ostinato = .6, .bass = Bass::Gallop, .bassVel = .85, .drums = Drums::GrooveBusy}},
        {"Closing hits", "D major", 132, 4, -2, "Em C D E",
         {{0, "e5>:4 | e5>:4 | f#5>:4 | g#5>:4", V::Brass, 1.0},
          {0, "e4:4 | e4:4 | d4:4 | e4:4", V::Horn, .8}},
         {.pad = .8, .bass = Bass::Hold, .bassVel = .9, .drums = Drums::Finale}},
    };
    // clang-format on
    return renderSuite("battle", plan, 0x62617474, 3.5, 0.8, -14.0);
}

// ---------------------------------------------------------------------------------------------
// Title menu: calm harp and strings, a flute tune, then the horn takes it up with timpani; the
// tune comes back on strings and reed, a lament and a night piece in other keys, a chorale,
// the tune a step higher, and home to D, ending on the dominant.

std::vector<float> menuTheme() {
    using V = Voice;
    // clang-format off
    const std::vector<Section> plan = {
        {"Prelude", "D major", 80, 4, 0, "D G/D D A",
         {},
         {.pad = .45, .harp = .55, .bass = Bass::Hold, .bassVel = .45}},
        {"Title tune", "D major", 80, 4, 0, kTuneChords,
         {{0, kTune, V::Flute, .9}},
         {.pad = .6, .harp = .6, .bass = Bass::Halves, .bassVel = .45}},
        {"Horn call", "D major", 80, 4, 0, kHornCallChords,
         {{0, kHornCall, V::Horn, 1.35},
          {4, kHornCallTop, V::Flute, .45, 12}},
         {.pad = .9, .harp = .45, .bass = Bass::Song, .bassVel = .5, .drums = Drums::Timpani, .drumVel = .8}},
        {"The tune on strings", "D major", 80, 4, 0, repeat(kTuneChords, 2),
         {{0, kTune, V::Strings, 1.2},
          {8, kTune, V::Reed, .9}},
         {.pad = .5, .harp = .55, .bass = Bass::Halves, .bassVel = .45}},
        {"Lament", "B minor", 72, 4, -3, repeat(kLamentChords, 2),
         {{0, kLament, V::Flute, .9, 12},
          {8, kLament, V::Horn, .9, 12}},
         {.pad = .45, .harp = .45, .bass = Bass::Hold, .bassVel = .45}},
        {"Night piece", "G major", 88, 4, 2, cat({"F F", kNocturneChords, kNocturneChords}),
         {{2, kNocturne, V::Bell, .85, 12},
          {10, kNocturne, V::Flute, .85}},
         {.pad = .45, .harp = .5, .bass = Bass::Hold, .bassVel = .4}},
        {"Chorale", "D major", 76, 4, 4, kChoraleChords,
         {{0, kChorale, V::Horn, .9}},
         {.pad = .5, .chorale = .6, .bass = Bass::Halves, .bassVel = .45, .drums = Drums::Timpani, .drumVel = .4}},
        {"The tune a step higher", "E major", 84, 4, 2, cat({kTuneChords, kHornCallChords}),
         {{0, kTune, V::Flute, .9},
          {0, kTune, V::Strings, .8, -12},
          {8, kHornCall, V::Horn, 1.3}},
         {.pad = .7, .harp = .5, .bass = Bass::Song, .bassVel = .5, .drums = Drums::Timpani, .drumVel = .8}},
        {"Home", "D major", 80, 4, 0, cat({kTuneChords, "D G/D D Asus4,A"}),
         {{0, kTune, V::Harp, .8},
          {0, kTune, V::Strings, .5, -12}},
         {.pad = .55, .bass = Bass::Hold, .bassVel = .45}},
    };
    // clang-format on
    return renderSuite("menu", plan, 0x6D656E75, 3.0, 0.9, -17.0);
}

} // namespace

// Exit status is 0 on success, 2 for wrong arguments and 1 when rendering or writing throws.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: themes menu|battle out.wav\n";
        return 2;
    }
    std::string which = argv[1];
    try {
        // The piece is rendered in full before writeWav() is called, so an error during rendering
        // never touches the output file.
        if (which == "menu")
            writeWav(argv[2], menuTheme());
        else if (which == "battle")
            writeWav(argv[2], battleTheme());
        else {
            // Names must match exactly, in lower case; nothing is rendered or written otherwise.
            std::cerr << "unknown piece " << which << "\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "themes: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
