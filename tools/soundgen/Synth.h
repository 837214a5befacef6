// Small synthesiser for the game's sound effects and music: oscillators, noise,
// envelopes, a one-pole filter, loudness matching and a 16-bit PCM WAV writer.
// Standard library only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

inline Buffer makeBuffer(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate + 0.5), 0.0); }

// Deterministic noise so that every build writes the same files.
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ / 4294967295.0) * 2.0 - 1.0;
    }

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

inline double wave(Wave w, double phase) {  // phase in cycles
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(2.0 * kPi * p);
        case Wave::Triangle: return 4.0 * std::fabs(p - 0.5) - 1.0;
        case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
        case Wave::Saw: return 2.0 * p - 1.0;
    }
    return 0.0;
}

// Attack / decay / sustain level / release envelope over a note of `length` seconds.
struct Adsr {
    double a = 0.005, d = 0.1, s = 0.6, r = 0.1;
    double at(double t, double length) const {
        if (t < 0.0) return 0.0;
        double v;
        if (t < a) v = t / a;
        else if (t < a + d) v = 1.0 - (1.0 - s) * (t - a) / d;
        else v = s;
        if (t > length) {
            double k = 1.0 - (t - length) / r;
            return k <= 0.0 ? 0.0 : v * k;
        }
        return v;
    }
    double total(double length) const { return length + r; }
};

inline double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Adds one tone to `out` at `start` seconds. The pitch glides from f0 to f1 over
// the note; `vib` is a vibrato depth in semitones at 5.5 Hz. When `wrap` is set
// the tail continues from the start of the buffer (seamless loops).
struct Tone {
    Wave w = Wave::Sine;
    double f0 = 440.0, f1 = -1.0;
    double length = 0.2, gain = 0.5;
    Adsr env{};
    double vib = 0.0;
    double harmonics = 0.0;  // adds a soft 2nd and 3rd partial
};

inline void addTone(Buffer& out, double start, const Tone& t, bool wrap = false) {
    double f1 = t.f1 < 0 ? t.f0 : t.f1;
    double phase = 0.0;
    size_t n = static_cast<size_t>(t.env.total(t.length) * kRate);
    size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < n; ++i) {
        size_t idx = s0 + i;
        if (idx >= out.size()) {
            if (!wrap || out.empty()) break;
            idx %= out.size();
        }
        double time = static_cast<double>(i) / kRate;
        double k = std::min(1.0, time / std::max(t.length, 1e-6));
        double f = t.f0 * std::pow(f1 / t.f0, k);
        if (t.vib > 0) f *= std::pow(2.0, t.vib * std::sin(2.0 * kPi * 5.5 * time) / 12.0);
        phase += f / kRate;
        double v = wave(t.w, phase);
        if (t.harmonics > 0)
            v += t.harmonics * (0.5 * std::sin(4.0 * kPi * phase) + 0.25 * std::sin(6.0 * kPi * phase));
        out[idx] += v * t.gain * t.env.at(time, t.length);
    }
}

// Noise burst through a one-pole low-pass whose cutoff glides from c0 to c1 Hz.
inline void addNoise(Buffer& out, double start, double length, double gain, double c0, double c1, Adsr env,
                     uint32_t seed) {
    Noise nz(seed);
    double y = 0.0;
    size_t n = static_cast<size_t>(env.total(length) * kRate);
    size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        double time = static_cast<double>(i) / kRate;
        double k = std::min(1.0, time / length);
        double c = c0 * std::pow(c1 / c0, k);
        double a = 1.0 - std::exp(-2.0 * kPi * c / kRate);
        y += a * (nz.next() - y);
        out[s0 + i] += y * gain * env.at(time, length);
    }
}

struct Level {
    double peak = 0.0;
    double rms = 0.0;
};

inline Level measure(const Buffer& b) {
    Level l;
    double sum = 0.0;
    for (double v : b) {
        l.peak = std::max(l.peak, std::fabs(v));
        sum += v * v;
    }
    l.rms = b.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(b.size()));
    return l;
}

// Scales the buffer to the target RMS (in dBFS) but never lets the peak pass
// `peakDb` (default -1 dBFS). Returns the level after scaling.
inline Level normalise(Buffer& b, double rmsDb, double peakDb = -1.0) {
    Level l = measure(b);
    if (l.peak <= 0.0) return l;
    double want = std::pow(10.0, rmsDb / 20.0) / std::max(l.rms, 1e-9);
    double cap = std::pow(10.0, peakDb / 20.0) / l.peak;
    double g = std::min(want, cap);
    for (double& v : b) v *= g;
    return measure(b);
}

// Short fades at both ends so no sound starts or stops with a click.
inline void fadeEdges(Buffer& b, double in = 0.002, double out = 0.01) {
    size_t ni = std::min(b.size(), static_cast<size_t>(in * kRate));
    size_t no = std::min(b.size(), static_cast<size_t>(out * kRate));
    for (size_t i = 0; i < ni; ++i) b[i] *= static_cast<double>(i) / ni;
    for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / no;
}

inline bool writeWav(const std::string& path, const Buffer& b) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        f.put(static_cast<char>(v & 0xff));
        f.put(static_cast<char>(v >> 8));
    };
    uint32_t data = static_cast<uint32_t>(b.size() * 2);
    f.write("RIFF", 4);
    u32(36 + data);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    for (double v : b) {
        double c = std::clamp(v, -1.0, 1.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
    }
    return static_cast<bool>(f);
}

}  // namespace soundgen
