#include "tools/Cadrith_SoundContent.h"

#include "tools/Cadrith_Painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace CadrithContent {

namespace SoundContentDetail {

constexpr double Pi = 3.14159265358979323846;

enum class Wave { Sine, Bright, Square, Triangle, Bell };

// One voice: a pitch gliding from `from` to `to` (exponentially) under an
// envelope that rises over `attack`, falls with time constant `decay` (0:
// held) and fades out over the last `release` seconds.
struct Note {
    double start = 0.0;    // seconds
    double length = 0.1;   // seconds
    double from = 440.0;   // Hz
    double to = 0.0;       // Hz; 0: no glide
    double level = 0.5;
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.01;
    Wave wave = Wave::Sine;
    double vibrato = 0.0;  // depth as a share of the pitch, at 5.5 Hz
    double tremolo = 0.0;  // depth of a 7 Hz swell of the level
};

double Shape(Wave wave, double phase) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(phase);
    case Wave::Bright:
        return std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
    case Wave::Square:
        // The first odd harmonics only: a hollow, game-like tone without
        // the aliasing of a hard edge.
        return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
    case Wave::Triangle:
        return std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25;
    case Wave::Bell:
        // A bell's partials are not harmonic.
        return std::sin(phase) + 0.45 * std::sin(2.76 * phase) + 0.2 * std::sin(5.4 * phase);
    }
    return 0.0;
}

// Samples as doubles in about -1..1, mixed note by note.
class Mix {
public:
    Mix(std::uint32_t rate, double seconds)
        : rate(rate), samples(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0) {}

    void Add(const Note& note) {
        const auto first = static_cast<std::size_t>(std::lround(note.start * rate));
        const auto count = static_cast<std::size_t>(std::lround(note.length * rate));
        const double glideTo = note.to > 0.0 ? note.to : note.from;
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
            double frequency = note.from * std::pow(glideTo / note.from, along);
            if (note.vibrato > 0.0)
                frequency *= 1.0 + note.vibrato * std::sin(2 * Pi * 5.5 * t);
            phase += 2 * Pi * frequency / rate;
            samples[first + i] += note.level * Envelope(note, t) * Shape(note.wave, phase);
        }
    }

    // Noise through a one-pole low-pass (smoothing near 1 is darker), from a
    // generator of our own so that the bytes never depend on the library.
    void AddNoise(double start, double length, double level, double smoothing, std::uint32_t seed,
                  double decay = 0.0) {
        const auto first = static_cast<std::size_t>(std::lround(start * rate));
        const auto count = static_cast<std::size_t>(std::lround(length * rate));
        std::uint32_t state = seed * 2654435761u + 1u;
        double filtered = 0.0;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            const double white = static_cast<double>(state >> 8) / (1u << 23) - 1.0;
            filtered = smoothing * filtered + (1.0 - smoothing) * white;
            const double t = static_cast<double>(i) / rate;
            const double fall = decay > 0.0 ? std::exp(-t / decay) : 1.0;
            samples[first + i] += level * fall * filtered;
        }
    }

    // Short fades at both ends, so that a looped sound does not click.
    void FadeEnds(double seconds) {
        const auto fade = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < fade; ++i) {
            const double gain = static_cast<double>(i) / fade;
            samples[i] *= gain;
            samples[samples.size() - 1 - i] *= gain;
        }
    }

    // Scaled so that the loudest sample reaches peak (of full scale).
    std::vector<std::int16_t> Finish(double peak) const {
        double loudest = 0.0;
        for (double value : samples)
            loudest = std::max(loudest, std::fabs(value));
        const double gain = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
        std::vector<std::int16_t> out(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            out[i] = static_cast<std::int16_t>(
                std::clamp(std::lround(samples[i] * gain), -32767L, 32767L));
        return out;
    }

    std::uint32_t Rate() const { return rate; }

private:
    static double Envelope(const Note& note, double t) {
        double gain = note.attack > 0.0 ? std::min(1.0, t / note.attack) : 1.0;
        if (note.decay > 0.0)
            gain *= std::exp(-std::max(0.0, t - note.attack) / note.decay);
        if (note.release > 0.0)
            gain *= std::clamp((note.length - t) / note.release, 0.0, 1.0);
        if (note.tremolo > 0.0)
            gain *= 1.0 - note.tremolo * (0.5 + 0.5 * std::sin(2 * Pi * 7.0 * t));
        return gain;
    }

    std::uint32_t rate;
    std::vector<double> samples;
};

double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The name without ".wav" and without its trailing "_<digits>" groups.
std::string_view Stem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    for (;;) {
        const std::size_t underscore = name.rfind('_');
        if (underscore == std::string_view::npos || underscore + 1 == name.size())
            return name;
        const std::string_view tail = name.substr(underscore + 1);
        if (!std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return name;
        name = name.substr(0, underscore);
    }
}

// A figure of notes, each `step` seconds after the last.
void Arpeggio(Mix& mix, std::initializer_list<double> pitches, double step, double length,
              Note shape) {
    double start = shape.start;
    for (double pitch : pitches) {
        shape.start = start;
        shape.from = pitch;
        shape.length = length;
        mix.Add(shape);
        start += step;
    }
}

std::vector<std::int16_t> Effect(SoundEvent event, double pitch, std::uint32_t seed) {
    switch (event) {
    case SoundEvent::Jump: {
        // A quick rising sweep: up and away.
        Mix mix(EffectRate, 0.22);
        mix.Add({.length = 0.22, .from = 260 * pitch, .to = 820 * pitch, .level = 0.6,
                 .attack = 0.004, .decay = 0.12, .release = 0.03, .wave = Wave::Square});
        return mix.Finish(0.7);
    }
    case SoundEvent::SelectionClick: {
        // A dry tick: a burst of noise over a short high ping.
        Mix mix(EffectRate, 0.06);
        mix.AddNoise(0.0, 0.06, 0.8, 0.2, seed, 0.006);
        mix.Add({.length = 0.06, .from = 1800 * pitch, .level = 0.5, .attack = 0.001,
                 .decay = 0.012, .release = 0.005});
        return mix.Finish(0.7);
    }
    case SoundEvent::SelectionRelease: {
        // Two falling blips: let go.
        Mix mix(EffectRate, 0.14);
        Arpeggio(mix, {1400 * pitch, 950 * pitch}, 0.065, 0.06,
                 {.level = 0.5, .attack = 0.002, .decay = 0.02, .release = 0.01});
        return mix.Finish(0.65);
    }
    case SoundEvent::Spring: {
        // A bright rising major figure: things grow.
        Mix mix(EffectRate, 0.7);
        Arpeggio(mix, {Midi(72) * pitch, Midi(76) * pitch, Midi(79) * pitch, Midi(84) * pitch}, 0.09,
                 0.4, {.level = 0.4, .attack = 0.006, .decay = 0.18, .release = 0.05,
                       .wave = Wave::Bright});
        return mix.Finish(0.7);
    }
    case SoundEvent::Summer: {
        // A warm held chord with a slow vibrato: heat.
        Mix mix(EffectRate, 0.7);
        for (int note : {65, 69, 72, 77})
            mix.Add({.length = 0.7, .from = Midi(note) * pitch, .level = 0.3, .attack = 0.05,
                     .decay = 0.45, .release = 0.12, .wave = Wave::Bright, .vibrato = 0.006});
        return mix.Finish(0.7);
    }
    case SoundEvent::Fall: {
        // A falling minor figure, soft-edged: leaves coming down.
        Mix mix(EffectRate, 0.75);
        Arpeggio(mix, {Midi(79) * pitch, Midi(75) * pitch, Midi(72) * pitch, Midi(67) * pitch}, 0.11,
                 0.4, {.level = 0.45, .attack = 0.01, .decay = 0.2, .release = 0.06,
                       .wave = Wave::Triangle});
        return mix.Finish(0.7);
    }
    case SoundEvent::Winter: {
        // High bells over a breath of wind: ice.
        Mix mix(EffectRate, 0.9);
        mix.AddNoise(0.0, 0.9, 0.15, 0.85, seed);
        Arpeggio(mix, {Midi(88) * pitch, Midi(95) * pitch, Midi(91) * pitch}, 0.12, 0.6,
                 {.level = 0.35, .attack = 0.002, .decay = 0.25, .release = 0.08,
                  .wave = Wave::Bell, .tremolo = 0.3});
        mix.FadeEnds(0.02);
        return mix.Finish(0.7);
    }
    case SoundEvent::Rain: {
        // A steady hiss with drops ticking through it; loops.
        Mix mix(EffectRate, 2.0);
        mix.AddNoise(0.0, 2.0, 0.5, 0.55, seed);
        std::uint32_t state = seed | 1u;
        for (double at = 0.02; at < 1.95; at += 0.045) {
            state = state * 1664525u + 1013904223u;
            const double drop = (2200.0 + static_cast<double>((state >> 20) % 1500)) * pitch;
            mix.Add({.start = at + static_cast<double>((state >> 8) & 0xFF) / 255.0 * 0.03,
                     .length = 0.03, .from = drop, .to = drop * 0.7, .level = 0.25,
                     .attack = 0.001, .decay = 0.008, .release = 0.005});
        }
        mix.FadeEnds(0.01);
        return mix.Finish(0.6);
    }
    case SoundEvent::Cave: {
        // A low hollow drone and two drips echoing; loops.
        Mix mix(EffectRate, 2.0);
        for (double base : {55.0, 82.5})
            mix.Add({.length = 2.0, .from = base * pitch, .level = 0.3, .attack = 0.4,
                     .release = 0.4, .wave = Wave::Triangle, .vibrato = 0.004});
        for (double at : {0.45, 1.3})
            for (int echo = 0; echo < 3; ++echo)
                mix.Add({.start = at + 0.11 * echo, .length = 0.1, .from = 1500 * pitch,
                         .to = 700 * pitch, .level = 0.4 / (1 + 2 * echo), .attack = 0.001,
                         .decay = 0.03, .release = 0.01});
        return mix.Finish(0.6);
    }
    case SoundEvent::Unknown:
        break;
    }
    // A plain tone of the name's own pitch, for a row of a kind not known
    // here: still a sound of its own.
    Mix mix(EffectRate, 0.25);
    mix.Add({.length = 0.25, .from = (220.0 + seed % 660) * pitch, .level = 0.5, .attack = 0.01,
             .decay = 0.15, .release = 0.03});
    return mix.Finish(0.6);
}

struct Melody {
    double beat;                   // seconds a step
    std::vector<int> lead;         // MIDI notes a step; 0 is a rest
    std::vector<int> bass;         // MIDI notes a bar (eight steps)
};

// Eight steps (eighth notes) a bar, four bars, 120 beats a minute: 8 s.
const Melody& MelodyOf(MusicKind kind) {
    static const Melody menu{0.25,
                             {76, 79, 81, 79, 76, 0, 74, 72, 74, 76, 79, 76, 74, 0, 72, 0,
                              76, 79, 81, 84, 83, 79, 81, 0, 79, 76, 74, 76, 72, 0, 0, 0},
                             {48, 45, 41, 43}};
    static const Melody level{0.25,
                              {62, 0, 65, 67, 69, 67, 65, 0, 60, 62, 65, 0, 62, 60, 57, 0,
                               62, 0, 65, 67, 69, 72, 74, 72, 69, 67, 65, 67, 62, 0, 0, 0},
                              {38, 46, 41, 36}};
    return kind == MusicKind::Menu ? menu : level;
}

} // namespace SoundContentDetail

SoundEvent EventOfSoundFile(std::string_view fileName) {
    const std::string_view stem = SoundContentDetail::Stem(fileName);
    struct Row {
        std::string_view stem;
        SoundEvent event;
    };
    static constexpr Row rows[] = {
        {"jump", SoundEvent::Jump},         {"slice_click", SoundEvent::SelectionClick},
        {"slice_release", SoundEvent::SelectionRelease},
        {"spring", SoundEvent::Spring},     {"summer", SoundEvent::Summer},
        {"fall", SoundEvent::Fall},         {"winter", SoundEvent::Winter},
        {"rain_amb", SoundEvent::Rain},     {"cave_amb", SoundEvent::Cave},
    };
    for (const Row& row : rows)
        if (row.stem == stem)
            return row.event;
    return SoundEvent::Unknown;
}

std::vector<std::int16_t> EffectSamples(std::string_view fileName, int copy) {
    using namespace SoundContentDetail;
    // Half a semitone higher a copy.
    const double pitch = std::pow(2.0, 0.5 * copy / 12.0);
    const std::uint32_t seed = CadrithPaint::NameHash(Stem(fileName)) + static_cast<std::uint32_t>(copy);
    return Effect(EventOfSoundFile(fileName), pitch, seed);
}

std::vector<std::int16_t> MusicSamples(MusicKind kind) {
    using namespace SoundContentDetail;
    const Melody& melody = MelodyOf(kind);
    const double seconds = melody.beat * static_cast<double>(melody.lead.size());
    Mix mix(MusicRate, seconds);
    for (std::size_t step = 0; step < melody.lead.size(); ++step) {
        if (melody.lead[step] == 0)
            continue;
        // A note rings on through the rests that follow it.
        std::size_t steps = 1;
        while (step + steps < melody.lead.size() && melody.lead[step + steps] == 0 && steps < 3)
            ++steps;
        mix.Add({.start = melody.beat * static_cast<double>(step),
                 .length = melody.beat * static_cast<double>(steps), .from = Midi(melody.lead[step]),
                 .level = 0.45, .attack = 0.008, .decay = 0.35, .release = 0.03,
                 .wave = Wave::Bright});
    }
    const double bar = melody.beat * 8;
    for (std::size_t i = 0; i < melody.bass.size(); ++i) {
        mix.Add({.start = bar * static_cast<double>(i), .length = bar, .from = Midi(melody.bass[i]),
                 .level = 0.3, .attack = 0.02, .decay = 1.2, .release = 0.06,
                 .wave = Wave::Triangle});
        mix.Add({.start = bar * static_cast<double>(i) + bar / 2, .length = bar / 2,
                 .from = Midi(melody.bass[i] + 7), .level = 0.18, .attack = 0.02, .decay = 0.6,
                 .release = 0.06, .wave = Wave::Triangle});
    }
    return mix.Finish(0.55);
}

} // namespace CadrithContent
