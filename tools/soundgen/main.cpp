// snooze-soundgen: writes the game's sound clips as 16-bit mono WAV files.
//   snooze-soundgen <output folder>
// Every clip is made from oscillators, noise and envelopes, then matched in
// loudness (loudest 300 ms window for effects, whole clip for the music) with
// its peak held at or below -1 dBFS.
#include "Synth.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

using namespace soundgen;

namespace {

// Loudest short window, the level a listener notices in a short effect.
double windowRms(const Buffer& b, double seconds = 0.3) {
    size_t w = std::max<size_t>(1, static_cast<size_t>(seconds * kRate));
    if (b.size() <= w) return measure(b).rms;
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        sum += b[i] * b[i];
        if (i >= w) sum -= b[i - w] * b[i - w];
        if (i + 1 >= w) best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / static_cast<double>(w));
}

void matchShortTerm(Buffer& b, double targetDb) {
    double r = windowRms(b);
    Level l = measure(b);
    if (r <= 0.0 || l.peak <= 0.0) return;
    double g = std::min(std::pow(10.0, targetDb / 20.0) / r, std::pow(10.0, -1.0 / 20.0) / l.peak);
    for (double& v : b) v *= g;
}

// A turret shot: a bright "pew" falling in pitch, with a click of noise.
Buffer atk() {
    Buffer b = makeBuffer(0.22);
    addTone(b, 0.0, {Wave::Triangle, 1400, 260, 0.16, 0.45, {0.002, 0.05, 0.5, 0.05}, 0, 0.3});
    addTone(b, 0.0, {Wave::Square, 1400, 260, 0.1, 0.08, {0.002, 0.04, 0.3, 0.04}, 0, 0});
    addTone(b, 0.0, {Wave::Sine, 700, 140, 0.16, 0.5, {0.002, 0.08, 0.4, 0.05}, 0, 0});
    addNoise(b, 0.0, 0.03, 0.5, 6000, 1500, {0.001, 0.02, 0.3, 0.02}, 7);
    return b;
}

// A button press: a short soft wooden tick.
Buffer click() {
    Buffer b = makeBuffer(0.08);
    addTone(b, 0.0, {Wave::Sine, 1250, 900, 0.04, 0.6, {0.001, 0.025, 0.0, 0.02}, 0, 0});
    addNoise(b, 0.0, 0.015, 0.3, 4000, 2500, {0.0005, 0.01, 0.0, 0.005}, 11);
    return b;
}

// Placing a building: a wooden knock, then a rising sparkle of three notes.
Buffer createBuild() {
    Buffer b = makeBuffer(0.62);
    addTone(b, 0.0, {Wave::Sine, 180, 90, 0.08, 0.8, {0.001, 0.06, 0.0, 0.03}, 0, 0});
    addNoise(b, 0.0, 0.05, 0.45, 1800, 500, {0.001, 0.04, 0.0, 0.02}, 3);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addTone(b, 0.08 + i * 0.07,
                {Wave::Triangle, noteHz(notes[i]), -1, 0.08, 0.28, {0.002, 0.25, 0.0, 0.1}, 0, 0.4});
    return b;
}

// A monster appears: a wobbling ghostly "oooo" over a low growl.
Buffer creatMonster() {
    Buffer b = makeBuffer(0.95);
    addTone(b, 0.0, {Wave::Sine, 520, 300, 0.7, 0.45, {0.12, 0.2, 0.8, 0.2}, 0.6, 0.3});
    addTone(b, 0.0, {Wave::Saw, 82, 70, 0.7, 0.18, {0.05, 0.3, 0.6, 0.2}, 0.3, 0});
    addTone(b, 0.0, {Wave::Saw, 83.5, 71, 0.7, 0.18, {0.05, 0.3, 0.6, 0.2}, 0.3, 0});
    addNoise(b, 0.0, 0.7, 0.25, 400, 200, {0.1, 0.3, 0.6, 0.2}, 11);
    return b;
}

// A monster's blow: a swipe of noise and a dull thud.
Buffer matk() {
    Buffer b = makeBuffer(0.34);
    addNoise(b, 0.0, 0.14, 0.7, 900, 5000, {0.01, 0.08, 0.4, 0.06}, 5);
    addTone(b, 0.09, {Wave::Sine, 120, 55, 0.12, 0.9, {0.002, 0.1, 0.0, 0.06}, 0, 0.2});
    addNoise(b, 0.09, 0.05, 0.4, 1200, 300, {0.001, 0.04, 0.0, 0.02}, 9);
    return b;
}

// Losing: a slow sad slide down four notes, the last one wobbling.
Buffer fail() {
    Buffer b = makeBuffer(2.1);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 0.9 : 0.3;
        addTone(b, i * 0.36,
                {Wave::Triangle,
                 noteHz(notes[i]),
                 i == 3 ? noteHz(notes[i]) * 0.94 : -1,
                 len,
                 0.45,
                 {0.02, 0.1, 0.75, 0.25},
                 i == 3 ? 0.35 : 0.05,
                 0.5});
        addTone(b, i * 0.36, {Wave::Sine, noteHz(notes[i] - 12), -1, len, 0.25, {0.02, 0.1, 0.7, 0.25}, 0, 0});
    }
    return b;
}

// Winning: a bright arpeggio and a held major chord with sparkles.
Buffer winner() {
    Buffer b = makeBuffer(2.0);
    const int arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addTone(b, i * 0.11, {Wave::Square, noteHz(arp[i]), -1, 0.1, 0.3, {0.003, 0.08, 0.5, 0.08}, 0, 0});
    for (int n : {72, 76, 79, 84})
        addTone(b, 0.48, {Wave::Triangle, noteHz(n), -1, 0.9, 0.22, {0.01, 0.2, 0.7, 0.5}, 0.12, 0.4});
    addTone(b, 0.48, {Wave::Sine, noteHz(48), -1, 0.9, 0.35, {0.01, 0.3, 0.6, 0.5}, 0, 0});
    for (int i = 0; i < 6; ++i)
        addTone(b, 0.55 + i * 0.13,
                {Wave::Sine, noteHz(96 + (i % 3) * 3), -1, 0.04, 0.12, {0.001, 0.15, 0.0, 0.1}, 0, 0});
    return b;
}

// The player's door breaks: a short two-tone siren, high-low three times, over a thud.
Buffer doorAlarm() {
    Buffer b = makeBuffer(1.0);
    addTone(b, 0.0, {Wave::Sine, 120, 60, 0.18, 0.7, {0.001, 0.15, 0.0, 0.05}, 0, 0});
    addNoise(b, 0.0, 0.08, 0.4, 1500, 300, {0.001, 0.06, 0.0, 0.03}, 11);
    for (int i = 0; i < 6; ++i) {
        const double hz = i % 2 ? 660.0 : 880.0;
        addTone(b, 0.05 + i * 0.15, {Wave::Square, hz, -1, 0.13, 0.22, {0.004, 0.05, 0.7, 0.02}, 0, 0});
        addTone(b, 0.05 + i * 0.15, {Wave::Triangle, hz, -1, 0.13, 0.35, {0.004, 0.05, 0.7, 0.02}, 0, 0.3});
    }
    return b;
}

// The 30-second countdown: a soft clock tick-tock each second, a low bell
// every four seconds, and brighter beeps over the last five seconds.
Buffer countDown() {
    Buffer b = makeBuffer(30.5);
    for (int s = 0; s < 30; ++s) {
        double t = s;
        bool late = s >= 25;
        addNoise(b, t, 0.012, 0.35, 5000, 2500, {0.0005, 0.01, 0.0, 0.01}, 100 + s);
        addTone(b, t,
                {Wave::Sine, s % 2 ? 1500.0 : 1900.0, -1, 0.03, late ? 0.15 : 0.55, {0.001, 0.03, 0.0, 0.02}, 0, 0});
        if (late)
            addTone(b, t, {Wave::Triangle, noteHz(s == 29 ? 84 : 79), -1, 0.16, 0.4, {0.002, 0.1, 0.5, 0.08}, 0, 0.3});
        if (s % 4 == 0 && !late) addTone(b, t, {Wave::Sine, noteHz(45), -1, 0.6, 0.3, {0.005, 0.6, 0.0, 0.3}, 0, 0.5});
    }
    return b;
}

// The main music: a 30-second lullaby loop in A minor at 96 beats a minute, a
// music-box melody over soft pads and a round bass. Tails wrap to the start,
// so the loop point is seamless.
Buffer mainMusic() {
    const double beat = 60.0 / 96.0;
    const int bars = 12;
    Buffer b = makeBuffer(bars * 4 * beat);
    struct Chord {
        int bass;
        int tones[3];
    };
    const Chord chords[bars] = {
        {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {40, {56, 59, 64}},
        {45, {57, 60, 64}}, {41, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}},
        {41, {57, 60, 65}}, {43, {55, 59, 62}}, {45, {57, 60, 64}}, {40, {56, 59, 64}},
    };
    struct Note {
        int bar;
        double at;
        int midi;
        double len;
    };
    const Note melody[] = {
        {0, 0, 76, 1},    {0, 1, 81, 1},    {0, 2, 79, .5}, {0, 2.5, 76, .5}, {0, 3, 72, 1},   {1, 0, 74, 1.5},
        {1, 1.5, 72, .5}, {1, 2, 69, 2},    {2, 0, 67, 1},  {2, 1, 72, 1},    {2, 2, 76, 1},   {2, 3, 79, 1},
        {3, 0, 71, 1},    {3, 1, 76, 1},    {3, 2, 68, 2},  {4, 0, 76, 1},    {4, 1, 81, 1},   {4, 2, 83, .5},
        {4, 2.5, 81, .5}, {4, 3, 76, 1},    {5, 0, 77, 1},  {5, 1, 76, 1},    {5, 2, 74, 1},   {5, 3, 72, 1},
        {6, 0, 74, 1.5},  {6, 1.5, 77, .5}, {6, 2, 81, 1},  {6, 3, 77, 1},    {7, 0, 76, 2},   {7, 2, 71, 1},
        {7, 3, 74, 1},    {8, 0, 72, 1},    {8, 1, 69, 1},  {8, 2, 72, 1},    {8, 3, 77, 1},   {9, 0, 74, 1},
        {9, 1, 71, 1},    {9, 2, 74, 1},    {9, 3, 79, 1},  {10, 0, 81, 1},   {10, 1, 79, .5}, {10, 1.5, 76, .5},
        {10, 2, 72, 1},   {10, 3, 76, 1},   {11, 0, 71, 2}, {11, 2, 68, 1.5},
    };
    for (int bar = 0; bar < bars; ++bar) {
        double t0 = bar * 4 * beat;
        for (int n : chords[bar].tones)
            addTone(b, t0, {Wave::Triangle, noteHz(n), -1, 4 * beat, 0.07, {0.5, 0.5, 0.8, 0.9}, 0.08, 0}, true);
        for (int k = 0; k < 2; ++k)
            addTone(b, t0 + k * 2 * beat,
                    {Wave::Sine, noteHz(chords[bar].bass), -1, 1.6 * beat, 0.32, {0.01, 0.4, 0.5, 0.3}, 0, 0.25}, true);
        for (int k = 0; k < 8; ++k)  // a hushed shaker on the eighths
            addNoise(b, t0 + k * beat / 2, 0.02, k % 2 ? 0.05 : 0.08, 7000, 5000, {0.002, 0.02, 0.0, 0.02},
                     1000 + bar * 8 + k);
    }
    for (const Note& n : melody) {
        double t = (n.bar * 4 + n.at) * beat;
        addTone(b, t, {Wave::Sine, noteHz(n.midi), -1, n.len * beat, 0.3, {0.002, 0.5, 0.25, 0.6}, 0, 0.35}, true);
        addTone(b, t, {Wave::Sine, noteHz(n.midi + 12), -1, 0.05, 0.06, {0.001, 0.3, 0.0, 0.3}, 0, 0}, true);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: snooze-soundgen <output folder>\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Clip {
        const char* name;
        std::function<Buffer()> make;
        double targetDb;
        bool music;
    };
    const Clip clips[] = {
        {"Atk", atk, -14.0, false},
        {"CreateBuild", createBuild, -15.0, false},
        {"CreatMonster", creatMonster, -15.0, false},
        {"Fail", fail, -15.0, false},
        {"Matk", matk, -14.0, false},
        {"Winner", winner, -15.0, false},
        {"CountDown", countDown, -17.0, false},
        {"DoorAlarm", doorAlarm, -15.0, false},
        {"Click", click, -20.0, false},
        {"MainMusic", mainMusic, -20.0, true},
    };
    int failures = 0;
    for (const Clip& c : clips) {
        Buffer b = c.make();
        if (c.music) {
            normalise(b, c.targetDb);
        } else {
            fadeEdges(b);
            matchShortTerm(b, c.targetDb);
        }
        Level l = measure(b);
        std::filesystem::path out = dir / (std::string(c.name) + ".wav");
        if (!writeWav(out.string(), b)) {
            std::fprintf(stderr, "snooze-soundgen: cannot write %s\n", out.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-13s %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS  (loudest 300 ms %6.2f dBFS)\n", c.name,
                    static_cast<double>(b.size()) / kRate, 20 * std::log10(l.peak), 20 * std::log10(l.rms),
                    20 * std::log10(windowRms(b)));
    }
    return failures ? 1 : 0;
}
