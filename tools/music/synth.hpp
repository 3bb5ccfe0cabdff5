// A tiny offline synthesiser: every note is rendered straight into a mono mix buffer, then a
// small reverb and a gentle limiter finish the piece. Everything is deterministic (noise comes
// from a seeded generator), so rendering twice gives the same samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace music {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// xorshift64: tiny, fast, and identical on every machine.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bipolar() { return uniform() * 2.0 - 1.0; }

  private:
    uint64_t state_;
};

inline double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// State-variable filter in the trapezoidal form: it stays stable while the cutoff sweeps,
// which the brass and bass envelopes rely on.
struct Svf {
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    struct Out {
        double low, band, high;
    };
    void set(double cutoff, double q) {
        cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
        double g = std::tan(kPi * cutoff / kRate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    Out run(double v0) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return {v2, v1, v0 - k * v1 - v2};
    }
};

// Band-limited sawtooth (polyBLEP): at 22 kHz a naive saw would alias audibly.
struct Saw {
    double phase = 0;
    static double blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    double next(double hz) {
        double dt = hz / kRate;
        double v = 2.0 * phase - 1.0 - blep(phase, dt);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

// Attack / decay / sustain / release, evaluated at time t for a note held `gate` seconds.
struct Adsr {
    double a, d, s, r;
    double held(double t) const {
        if (t < a) return t / a;
        return s + (1.0 - s) * std::exp(-3.0 * (t - a) / d);
    }
    double at(double t, double gate) const {
        if (t < gate) return held(t);
        double x = (t - gate) / r;
        if (x >= 1.0) return 0.0;
        return held(gate) * (1.0 - x) * (1.0 - x);
    }
    double length(double gate) const { return gate + r; }
};

// Mono mix with a reverb send.
class Mix {
  public:
    explicit Mix(double seconds)
        : dry_(static_cast<size_t>(seconds * kRate), 0.0f),
          send_(static_cast<size_t>(seconds * kRate), 0.0f) {}

    size_t size() const { return dry_.size(); }
    long index(double sec) const { return std::lround(sec * kRate); }

    void add(long i, double v, double reverb) {
        if (i < 0 || static_cast<size_t>(i) >= dry_.size()) return;
        dry_[i] += static_cast<float>(v);
        send_[i] += static_cast<float>(v * reverb);
    }

    // Sums the dry signal with `wet` times the reverb, sets the average level to `loudnessDb`
    // (RMS, dBFS), limits the peaks below full scale and fades out the last `fadeOutSec`.
    std::vector<float> finish(double wet, double loudnessDb, double fadeOutSec) const;

  private:
    std::vector<float> dry_, send_;
};

// Freeverb-style room: four damped combs into two allpasses, delays scaled to 22 kHz.
inline std::vector<float> reverb(const std::vector<float>& in, double roomFeedback, double damp) {
    const int combLen[] = {557, 593, 641, 677};
    const int apLen[] = {278, 220};
    std::vector<std::vector<double>> comb(4), ap(2);
    for (int i = 0; i < 4; ++i)
        comb[i].assign(combLen[i], 0.0);
    for (int i = 0; i < 2; ++i)
        ap[i].assign(apLen[i], 0.0);
    size_t ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
    double lp[4] = {0, 0, 0, 0};
    std::vector<float> out(in.size());
    for (size_t n = 0; n < in.size(); ++n) {
        double x = in[n] * 0.25, sum = 0;
        for (int i = 0; i < 4; ++i) {
            double y = comb[i][ci[i]];
            lp[i] = y * (1.0 - damp) + lp[i] * damp;
            comb[i][ci[i]] = x + lp[i] * roomFeedback;
            ci[i] = (ci[i] + 1) % comb[i].size();
            sum += y;
        }
        for (int i = 0; i < 2; ++i) {
            double b = ap[i][ai[i]];
            ap[i][ai[i]] = sum + b * 0.5;
            sum = b - sum;
            ai[i] = (ai[i] + 1) % ap[i].size();
        }
        out[n] = static_cast<float>(sum);
    }
    return out;
}

inline std::vector<float> Mix::finish(double wet, double loudnessDb, double fadeOutSec) const {
    std::vector<float> rev = reverb(send_, 0.84, 0.35);
    std::vector<double> y(dry_.size());
    // Sum and remove DC, then bring the piece to the wanted average loudness so both pieces
    // sit at the same level in the game.
    double xPrev = 0, yPrev = 0, power = 0;
    for (size_t n = 0; n < y.size(); ++n) {
        double x = dry_[n] + wet * rev[n];
        y[n] = x - xPrev + 0.995 * yPrev;
        xPrev = x;
        yPrev = y[n];
        power += y[n] * y[n];
    }
    double rms = std::sqrt(power / std::max<size_t>(1, y.size())) + 1e-12;
    double level = std::pow(10.0, loudnessDb / 20.0) / rms;

    // Look-ahead limiter: the gain reacts to the sample `ahead` steps in the future, so it has
    // settled by the time a drum hit arrives and the waveform is never squared off.
    const size_t ahead = static_cast<size_t>(0.004 * kRate);
    const double ceiling = 0.8, attack = std::exp(-1.0 / (0.0015 * kRate)),
                 release = std::exp(-1.0 / (0.2 * kRate));
    std::vector<float> out(y.size());
    double env = 0;
    for (size_t n = 0; n < out.size(); ++n) {
        double a = n + ahead < y.size() ? std::fabs(y[n + ahead]) * level : 0.0;
        env = a > env ? attack * env + (1 - attack) * a : release * env + (1 - release) * a;
        double gain = env > ceiling ? ceiling / env : 1.0;
        out[n] = static_cast<float>(y[n] * level * gain);
    }
    // Whatever slipped past the limiter is scaled down to leave 1 dB of headroom.
    double maxAbs = 1e-9;
    for (float v : out)
        maxAbs = std::max(maxAbs, static_cast<double>(std::fabs(v)));
    double scale = std::min(1.0, 0.89 / maxAbs);
    size_t fadeStart = out.size() - static_cast<size_t>(fadeOutSec * kRate);
    for (size_t n = 0; n < out.size(); ++n) {
        double g = scale;
        if (n >= fadeStart) {
            double x = static_cast<double>(n - fadeStart) / (out.size() - fadeStart);
            g *= (1.0 - x) * (1.0 - x);
        }
        out[n] = static_cast<float>(out[n] * g);
    }
    return out;
}

inline void writeWav(const std::string& path, const std::vector<float>& samples) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    auto u32 = [&](uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (float s : samples) {
        long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    std::fclose(f);
}

// Fades the last quarter of a decaying sound to zero, so cutting it off never clicks.
inline double taper(long i, long n) {
    double x = (static_cast<double>(i) / n - 0.75) / 0.25;
    return x <= 0.0 ? 1.0 : (1.0 - x) * (1.0 - x);
}

// ---------------------------------------------------------------------------------------------
// Instruments. Each renders one note starting at `t0` seconds, held for `dur` seconds.

// Warm string section: three detuned saws through a soft low-pass with a slow swell.
inline void strings(Mix& mix, double t0, double dur, double midi, double vel, double bright = 1.0) {
    Adsr env{0.25, 0.6, 0.85, 0.7};
    double hz = midiToHz(midi);
    Saw s[3];
    s[1].phase = 0.33;
    s[2].phase = 0.71;
    const double detune[3] = {1.0, 1.0035, 0.9968};
    Svf lp, lp2;
    lp.set(std::min(1400.0 * bright + hz, 5000.0), 0.6);
    lp2.set(std::min(2400.0 * bright + hz, 6000.0), 0.7);
    long start = mix.index(t0), n = static_cast<long>(env.length(dur) * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib = 1.0 + 0.003 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, t / 0.6);
        double v = 0;
        for (int k = 0; k < 3; ++k)
            v += s[k].next(hz * detune[k] * vib);
        v = lp2.run(lp.run(v / 3.0).low).low;
        mix.add(start + i, v * env.at(t, dur) * vel * 0.16, 0.45);
    }
}

// Brass: a saw whose filter opens on the attack, with delayed vibrato; `soft` rounds it for
// the calm horn of the menu.
inline void brass(Mix& mix, double t0, double dur, double midi, double vel, double soft = 0.0) {
    Adsr env{0.03 + 0.08 * soft, 0.35, 0.8, 0.18 + 0.2 * soft};
    double hz = midiToHz(midi);
    Saw a, b;
    b.phase = 0.5;
    Svf lp;
    long start = mix.index(t0), n = static_cast<long>(env.length(dur) * kRate);
    double base = 500.0 + 2.0 * hz, open = (2600.0 + 1.5 * hz) * (1.0 - 0.5 * soft);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double e = env.at(t, dur);
        double vib =
            1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::clamp((t - 0.25) / 0.4, 0.0, 1.0);
        if (i % 16 == 0) lp.set(base + open * vel * std::pow(e, 1.5), 0.9);
        double v = 0.6 * a.next(hz * vib) + 0.4 * b.next(hz * vib * 1.002);
        mix.add(start + i, lp.run(v).low * e * vel * 0.28, 0.35);
    }
}

// Breathy flute: a sine with a little second harmonic, filtered breath noise and vibrato.
inline void flute(Mix& mix, double t0, double dur, double midi, double vel, Rng& rng) {
    Adsr env{0.07, 0.4, 0.85, 0.2};
    double hz = midiToHz(midi), phase = 0;
    // The breath is narrow-band noise around the second harmonic, so it colours the tone
    // instead of hissing across the whole spectrum.
    Svf noiseBand, noiseBand2;
    noiseBand.set(hz * 2.0, 4.0);
    noiseBand2.set(hz * 2.0, 4.0);
    long start = mix.index(t0), n = static_cast<long>(env.length(dur) * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib =
            1.0 + 0.005 * std::sin(2 * kPi * 5.0 * t) * std::clamp((t - 0.2) / 0.5, 0.0, 1.0);
        phase += hz * vib / kRate;
        double tone = std::sin(2 * kPi * phase) + 0.18 * std::sin(4 * kPi * phase) +
                      0.06 * std::sin(6 * kPi * phase);
        double breath = noiseBand2.run(noiseBand.run(rng.bipolar()).band).band * 0.15;
        mix.add(start + i, (tone + breath) * env.at(t, dur) * vel * 0.2, 0.5);
    }
}

// Harp-like pluck: a few harmonics, the upper ones dying faster.
inline void pluck(Mix& mix, double t0, double midi, double vel, double ring = 1.6) {
    double hz = midiToHz(midi);
    long start = mix.index(t0), n = static_cast<long>(ring * 2.0 * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 1; k <= 5; ++k) {
            if (hz * k > kRate * 0.45) break;
            v +=
                std::sin(2 * kPi * hz * k * t) / (k * std::sqrt(k)) * std::exp(-t * k * 1.5 / ring);
        }
        double attack = std::min(1.0, t / 0.004);
        mix.add(start + i, v * attack * taper(i, n) * vel * 0.22, 0.55);
    }
}

// Short bowed note for ostinato figures (spiccato strings).
inline void spiccato(Mix& mix, double t0, double midi, double vel) {
    double hz = midiToHz(midi);
    Saw a, b;
    b.phase = 0.4;
    Svf lp;
    lp.set(1800.0 + hz, 0.8);
    long start = mix.index(t0), n = static_cast<long>(0.22 * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double e = std::min(1.0, t / 0.008) * std::exp(-t / 0.06);
        double v = lp.run(0.5 * a.next(hz) + 0.5 * b.next(hz * 1.004)).low;
        mix.add(start + i, v * e * taper(i, n) * vel * 0.2, 0.3);
    }
}

// Reed (a clarinet-like woodwind): the difference of two saws half a cycle apart is a square
// wave, odd harmonics only, which a low-pass softens into a hollow, woody tone.
inline void reed(Mix& mix, double t0, double dur, double midi, double vel) {
    Adsr env{0.05, 0.3, 0.8, 0.15};
    double hz = midiToHz(midi);
    Saw a, b;
    b.phase = 0.5;
    Svf lp;
    lp.set(std::min(1100.0 + 1.5 * hz, 4500.0), 0.8);
    long start = mix.index(t0), n = static_cast<long>(env.length(dur) * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib =
            1.0 + 0.003 * std::sin(2 * kPi * 4.8 * t) * std::clamp((t - 0.3) / 0.5, 0.0, 1.0);
        double v = lp.run(0.5 * (a.next(hz * vib) - b.next(hz * vib))).low;
        mix.add(start + i, v * env.at(t, dur) * vel * 0.22, 0.45);
    }
}

// Bell (celesta or glockenspiel): two-operator FM with an inharmonic ratio, the brightness
// dying away faster than the tone.
inline void bell(Mix& mix, double t0, double midi, double vel, double ring = 1.8) {
    double hz = midiToHz(midi);
    long start = mix.index(t0), n = static_cast<long>(ring * 2.5 * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double index = 2.2 * std::exp(-t / (0.25 * ring));
        double v = std::sin(2 * kPi * hz * t + index * std::sin(2 * kPi * hz * 3.5 * t)) *
                   std::exp(-t / ring) * std::min(1.0, t / 0.002);
        mix.add(start + i, v * taper(i, n) * vel * 0.14, 0.6);
    }
}

// Bass: a saw with a plucky filter envelope, over a sine that keeps the fundamental solid.
inline void bass(Mix& mix, double t0, double dur, double midi, double vel) {
    Adsr env{0.005, 0.25, 0.7, 0.08};
    double hz = midiToHz(midi), sub = 0;
    Saw s;
    Svf lp;
    long start = mix.index(t0), n = static_cast<long>(env.length(dur) * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0) lp.set(180.0 + hz * 2.0 + 900.0 * vel * std::exp(-t / 0.07), 1.1);
        sub += hz / kRate;
        double v = lp.run(s.next(hz)).low * 0.8 + 0.6 * std::sin(2 * kPi * sub);
        mix.add(start + i, v * env.at(t, dur) * vel * 0.38, 0.08);
    }
}

inline void kick(Mix& mix, double t0, double vel) {
    long start = mix.index(t0), n = static_cast<long>(0.45 * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = 45.0 + 110.0 * std::exp(-t / 0.035);
        phase += hz / kRate;
        double v = std::sin(2 * kPi * phase) * std::exp(-t / 0.18);
        v += 0.3 * std::exp(-t / 0.004) * std::sin(2 * kPi * 1200 * t);
        mix.add(start + i, v * taper(i, n) * vel * 0.42, 0.05);
    }
}

inline void snare(Mix& mix, double t0, double vel, Rng& rng) {
    long start = mix.index(t0), n = static_cast<long>(0.3 * kRate);
    Svf band, high;
    band.set(2500, 0.8);
    high.set(900, 0.7);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double noise = band.run(high.run(rng.bipolar()).high).band;
        phase += (185.0 + 40.0 * std::exp(-t / 0.02)) / kRate;
        double v = 1.6 * noise * std::exp(-t / (0.07 + 0.04 * vel)) +
                   0.5 * std::sin(2 * kPi * phase) * std::exp(-t / 0.05);
        mix.add(start + i, v * taper(i, n) * vel * 0.35, 0.25);
    }
}

// Closed (short) or open (long) hi-hat / cymbal: high-passed noise.
inline void cymbal(Mix& mix, double t0, double vel, double decay, Rng& rng) {
    long start = mix.index(t0), n = static_cast<long>(decay * 5.0 * kRate);
    Svf high, high2;
    high.set(6500, 0.7);
    high2.set(4000, 0.7);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = high2.run(high.run(rng.bipolar()).high).high * std::exp(-t / decay);
        mix.add(start + i, v * taper(i, n) * vel * 0.22, 0.3);
    }
}

// Tom or timpani: a sine with a slight pitch drop plus inharmonic partials and a thud.
inline void drum(Mix& mix, double t0, double midi, double vel, double decay, Rng& rng) {
    double hz = midiToHz(midi);
    long start = mix.index(t0), n = static_cast<long>(decay * 5.0 * kRate);
    Svf lp;
    lp.set(hz * 4, 0.7);
    double p1 = 0, p2 = 0, p3 = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double bend = 1.0 + 0.12 * std::exp(-t / 0.03);
        p1 += hz * bend / kRate;
        p2 += hz * 1.5 * bend / kRate;
        p3 += hz * 1.98 * bend / kRate;
        double e = std::exp(-t / decay);
        double v = std::sin(2 * kPi * p1) * e + 0.35 * std::sin(2 * kPi * p2) * e * e +
                   0.2 * std::sin(2 * kPi * p3) * e * e * e +
                   0.5 * lp.run(rng.bipolar()).low * std::exp(-t / 0.02);
        mix.add(start + i, v * taper(i, n) * vel * 0.4, 0.35);
    }
}

// ---------------------------------------------------------------------------------------------
// Notation.

struct Note {
    double beat, len;
    int midi;
    double vel;
};

// Parses a pitch such as "c4", "f#5" or "bb3" (MIDI 60 is c4).
inline int parsePitch(std::string_view s) {
    static const int pcs[] = {9, 11, 0, 2, 4, 5, 7}; // a..g
    if (s.empty() || s[0] < 'a' || s[0] > 'g') throw std::runtime_error("bad pitch");
    int pc = pcs[s[0] - 'a'];
    size_t i = 1;
    for (; i < s.size() && (s[i] == '#' || (s[i] == 'b' && i + 1 < s.size())); ++i)
        pc += s[i] == '#' ? 1 : -1;
    if (i >= s.size()) throw std::runtime_error("pitch without octave");
    int octave = std::stoi(std::string(s.substr(i)));
    return 12 * (octave + 1) + pc;
}

// Parses a melody such as "d5:1 e5:.5 f5>:.5 r:2 | ...": pitch, optional '>' accent, length
// in beats. '|' marks a bar line and is checked against `beatsPerBar`, which catches typos.
inline std::vector<Note> parseMelody(std::string_view text, double startBeat, int transpose = 0,
                                     double beatsPerBar = 4.0) {
    std::vector<Note> out;
    double beat = startBeat, barStart = startBeat;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view tok = text.substr(pos, end - pos);
        pos = end;
        if (tok == "|") {
            if (std::fabs(beat - barStart - beatsPerBar) > 1e-9)
                throw std::runtime_error("bar of wrong length before beat " + std::to_string(beat));
            barStart = beat;
            continue;
        }
        size_t colon = tok.find(':');
        if (colon == std::string_view::npos) throw std::runtime_error("note without length");
        std::string_view head = tok.substr(0, colon);
        double len = std::stod(std::string(tok.substr(colon + 1)));
        bool accent = !head.empty() && head.back() == '>';
        if (accent) head.remove_suffix(1);
        if (head != "r")
            out.push_back({beat, len, parsePitch(head) + transpose, accent ? 1.0 : 0.85});
        beat += len;
    }
    if (std::fabs(beat - barStart - beatsPerBar) > 1e-9 && beat != barStart)
        throw std::runtime_error("last bar of wrong length");
    return out;
}

struct Chord {
    int root = 0;               // pitch class
    std::vector<int> intervals; // above the root
    int bass = 0;               // pitch class of the bass note
};

// Parses "D", "Bm", "F#m", "Bb", "A7", "Asus4", "Bdim", "D/F#".
inline Chord parseChord(std::string_view s) {
    static const int pcs[] = {9, 11, 0, 2, 4, 5, 7};
    auto pitchClass = [&](std::string_view p, size_t& i) {
        int pc = pcs[p[0] - 'A'];
        i = 1;
        while (i < p.size() && (p[i] == '#' || p[i] == 'b'))
            pc += p[i++] == '#' ? 1 : -1;
        return (pc + 12) % 12;
    };
    Chord c;
    size_t slash = s.find('/');
    std::string_view main = s.substr(0, slash);
    size_t i = 0;
    c.root = pitchClass(main, i);
    std::string_view q = main.substr(i);
    if (q == "")
        c.intervals = {0, 4, 7};
    else if (q == "m")
        c.intervals = {0, 3, 7};
    else if (q == "7")
        c.intervals = {0, 4, 7, 10};
    else if (q == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (q == "sus4")
        c.intervals = {0, 5, 7};
    else if (q == "sus2")
        c.intervals = {0, 2, 7};
    else if (q == "dim")
        c.intervals = {0, 3, 6};
    else
        throw std::runtime_error("unknown chord " + std::string(s));
    c.bass = c.root;
    if (slash != std::string_view::npos) {
        size_t j = 0;
        c.bass = pitchClass(s.substr(slash + 1), j);
    }
    return c;
}

// Chord tones in close position, all within the octave starting at `low`, ascending.
inline std::vector<int> voicing(const Chord& c, int low) {
    std::vector<int> notes;
    for (int iv : c.intervals) {
        int pc = (c.root + iv) % 12;
        int m = low + ((pc - low) % 12 + 12) % 12;
        notes.push_back(m);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

// The bass note of the chord in the octave starting at `low`.
inline int bassNote(const Chord& c, int low) {
    return low + ((c.bass - low) % 12 + 12) % 12;
}

// A chord progression, one entry per bar; "Asus4,A" splits a bar evenly between chords.
struct BarChord {
    double beat, len;
    Chord chord;
};

inline std::vector<BarChord> parseProgression(std::string_view text, double startBeat,
                                              int transpose = 0, double beatsPerBar = 4.0) {
    std::vector<BarChord> out;
    double beat = startBeat;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view bar = text.substr(pos, end - pos);
        pos = end;
        std::vector<std::string_view> parts;
        size_t p = 0;
        while (true) {
            size_t comma = bar.find(',', p);
            parts.push_back(bar.substr(p, comma == std::string_view::npos ? bar.npos : comma - p));
            if (comma == std::string_view::npos) break;
            p = comma + 1;
        }
        double len = beatsPerBar / parts.size();
        for (auto part : parts) {
            Chord c = parseChord(part);
            c.root = (c.root + transpose + 12) % 12;
            c.bass = (c.bass + transpose + 12) % 12;
            out.push_back({beat, len, c});
            beat += len;
        }
    }
    return out;
}

// The chord sounding at `beat` (the last one that started at or before it).
inline const Chord& chordAt(const std::vector<BarChord>& prog, double beat) {
    const BarChord* found = &prog.front();
    for (const auto& bc : prog)
        if (bc.beat <= beat + 1e-9) found = &bc;
    return found->chord;
}

} // namespace music
