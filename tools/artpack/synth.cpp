/*
 * Synthesises mono 16-bit sound from a JSON recipe and wraps it in a WAV file. Reading comes
 * first: the parts are checked and flattened into a plain list of voices, a melody giving one
 * voice per note. Each voice is then added into a shared buffer of doubles, which is filtered,
 * scaled to the wanted peak and converted to integers. Loops take a different path at several
 * steps, because their end must run on into their start. The noise comes from a seeded generator,
 * so a recipe does not depend on outside randomness.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace artpack {

namespace {

using rt::art_detail::ArtField;

// One full turn in radians.
constexpr double kTau = 6.283185307179586;

// Attack, decay and release are in seconds; sustain is a level from 0 to 1. Part readers override
// single fields, so what a recipe leaves out keeps these values.
struct Envelope {
    double attack = 0.005, decay = 0.08, sustain = 0.6, release = 0.1;
};

enum class Wave { Sine, Triangle, SoftSquare, Warm, Bell };

// One sounding note or burst, in seconds from the start of the sound.
struct Voice {
    bool noise = false;
    double at = 0, held = 0;  // note on at `at`, released after `held`
    double volume = 0.5;
    Envelope env;
    // Tones.
    Wave wave = Wave::Sine;
    // Hz. Both are set together when a pitch is read, so a tone without "to" stays level.
    double pitch = 440, pitchTo = 440;
    bool expCurve = true;
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    // Noise.
    enum class Color { White, Pink, Brown } color = Color::White;
    double cutoff = 0, cutoffTo = 0, highpass = 0;  // Hz; 0 = off
    unsigned seed = 1;

    // Includes the release tail, unlike the nominal end used for loops.
    double end() const { return at + held + env.release; }
};

// Gives the gain `t` seconds into a voice. The release starts from the level reached at `held`,
// not from the sustain level, so a note let go during its attack does not jump. With the defaults
// and a hold of 1 s, t = 1.05 is halfway through the release: 0.6 * 0.5 * 0.5 = 0.15.
double envelopeAt(const Envelope& e, double t, double held) {
    auto level = [&](double x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) return 1 - (1 - e.sustain) * (x / e.decay);
        return e.sustain;
    };
    if (t < held) return level(t);
    // A release of 0 is allowed by the recipe reader; returning here avoids dividing by it.
    if (e.release <= 0) return 0.0;
    double u = (t - held) / e.release;
    if (u >= 1) return 0.0;
    return level(held) * (1 - u) * (1 - u);  // a soft, curved release
}

// `phase` is in radians. `t`, the seconds since the note began, matters only to Bell, whose
// partials fade by themselves on top of the envelope.
double waveAt(Wave w, double phase, double t) {
    switch (w) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            // asin undoes the sine into straight slopes between -π/2 and π/2, and the factor
            // scales them to -1..1.
            return 2 / M_PI * std::asin(std::sin(phase));
        case Wave::SoftSquare:
            // Only the first odd harmonics: the square's character without its buzz.
            return 0.85 * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
        case Wave::Warm:
            return (std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase)) / 1.3;
        case Wave::Bell: {
            // Inharmonic partials that fade faster the higher they are, as a small chime does.
            static const double ratio[] = {1, 2.0, 2.76, 5.4};
            static const double amp[] = {1, 0.45, 0.3, 0.12};
            // The partials decay at rates of 1.5, 6.5, 11.5 and 16.5 per second, so the upper ones
            // are gone first and the fundamental rings on.
            double s = 0;
            for (int i = 0; i < 4; ++i)
                s += amp[i] * std::exp(-t * (1.5 + 5.0 * i)) * std::sin(phase * ratio[i]);
            return s / 1.4;
        }
    }
    return 0;
}

// Accepts a letter in either case, one optional '#' or 'b', and exactly one octave digit. A4 is (4
// + 1) * 12 + 9 = 69 and gives 440 Hz; Bb3 is 4 * 12 + 10 = 58, about 233 Hz. An accidental may
// cross the octave: Cb4 is 59, the same as B3.
double noteFrequency(const ArtField& f, const std::string& name) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    std::size_t i = 0;
    if (name.empty() || steps.count(char(std::toupper(static_cast<unsigned char>(name[0])))) == 0)
        f.fail("\"" + name + "\" is not a note (like C5, F#4 or Bb3)");
    int semitone = steps.at(char(std::toupper(static_cast<unsigned char>(name[i++]))));
    if (i < name.size() && name[i] == '#')
        ++semitone, ++i;
    else if (i < name.size() && name[i] == 'b')
        --semitone, ++i;
    // Demands that one digit and nothing else is left, which refuses "C", "C10" and "C-1".
    if (i >= name.size() || i + 1 < name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        f.fail("\"" + name + "\" is not a note (like C5, F#4 or Bb3)");
    int octave = name[i] - '0';
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The limits apply to numbers. Note names are bounded by their single octave digit instead, from
// about 16 Hz for C0 to about 15.8 kHz for B9.
double readPitch(const ArtField& f) {
    if (f.isString()) return noteFrequency(f, f.string());
    return f.numberIn(20, 20000);
}

// Returning through the iterator relies on fail not coming back when the name is unknown.
Wave readWave(const ArtField& f) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"triangle", Wave::Triangle},
                                                      {"softSquare", Wave::SoftSquare},
                                                      {"warm", Wave::Warm},
                                                      {"bell", Wave::Bell}};
    auto it = waves.find(f.string());
    if (it == waves.end())
        f.fail("\"" + f.string() + "\" is not a wave (sine, triangle, softSquare, warm, bell)");
    return it->second;
}

// `e` arrives holding the defaults and only the given fields replace them. The lower limit of
// 0.001 on attack and decay keeps envelopeAt from dividing by zero.
Envelope readEnvelope(const ArtField& f, Envelope e) {
    f.allowOnly({"attack", "decay", "sustain", "release"});
    if (f.has("attack")) e.attack = f.get("attack").numberIn(0.001, 10);
    if (f.has("decay")) e.decay = f.get("decay").numberIn(0.001, 10);
    if (f.has("sustain")) e.sustain = f.get("sustain").numberIn(0, 1);
    if (f.has("release")) e.release = f.get("release").numberIn(0, 10);
    return e;
}

void readToneFields(const ArtField& f, Voice& v) {
    if (f.has("wave")) v.wave = readWave(f.get("wave"));
    if (f.has("vibrato")) {
        ArtField vib = f.get("vibrato");
        vib.allowOnly({"rate", "depth"});
        v.vibratoRate = vib.get("rate").numberIn(0, 30);
        v.vibratoDepth = vib.get("depth").numberIn(0, 12);
    }
}

// Passes the voice's present envelope as the defaults, so a part type with its own envelope must
// set it before calling this.
void readCommon(const ArtField& f, Voice& v) {
    if (f.has("at")) v.at = f.get("at").numberIn(0, 600);
    if (f.has("volume")) v.volume = f.get("volume").numberIn(0, 1);
    if (f.has("envelope")) v.env = readEnvelope(f.get("envelope"), v.env);
}

// "C5:1 r:0.5 C4+E4+G4:2": notes or chords with their length in beats (1 when left out).
void readMelody(const ArtField& f, std::vector<Voice>& voices, double& nominalEnd) {
    f.allowOnly({"type", "comment", "at", "volume", "envelope", "wave", "vibrato", "tempo", "notes", "gate",
                 "repeat"});
    // The template for every note of the melody; only start, hold, pitch and volume differ between
    // the copies.
    Voice base;
    readCommon(f, base);
    readToneFields(f, base);
    // Seconds per beat: a tempo of 120 gives 0.5.
    const double beat = 60.0 / f.get("tempo").numberIn(20, 1200);
    // The share of a step during which the note is held. At 0.9 a 0.5 s step sounds for 0.45 s
    // before its release begins.
    const double gate = f.has("gate") ? f.get("gate").numberIn(0.05, 1) : 0.9;
    const int repeat = f.has("repeat") ? f.get("repeat").integerIn(1, 1000) : 1;
    ArtField notes = f.get("notes");
    std::istringstream tokens(notes.string());
    struct Step {
        std::vector<double> pitches;
        double beats;
    };
    std::vector<Step> steps;
    std::string token;
    while (tokens >> token) {
        Step step{{}, 1};
        std::string pitches = token;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            pitches = token.substr(0, colon);
            std::string len = token.substr(colon + 1);
            char* end = nullptr;
            step.beats = std::strtod(len.c_str(), &end);
            // Refuses trailing characters such as "1x". Writing the test as !(beats > 0) also
            // catches NaN, and the upper limit catches infinity.
            if (len.empty() || *end != '\0' || !(step.beats > 0) || step.beats > 64)
                notes.fail("\"" + token + "\" has no usable length in beats");
        }
        // A rest keeps an empty pitch list: it adds no voice but still moves the time on.
        if (pitches != "r") {
            std::stringstream chord(pitches);
            std::string p;
            while (std::getline(chord, p, '+')) step.pitches.push_back(noteFrequency(notes, p));
        }
        steps.push_back(step);
    }
    if (steps.empty()) notes.fail("holds no notes");
    double t = base.at;
    for (int r = 0; r < repeat; ++r) {
        // At tempo 120, "C4+E4+G4:2" adds three voices with the same start, each held 2 * 0.5 *
        // 0.9 = 0.9 s at 0.5 / √3, about 0.29, of volume. The time then moves on by the full 1 s.
        for (const auto& step : steps) {
            for (double p : step.pitches) {
                Voice v = base;
                v.at = t;
                v.held = step.beats * beat * gate;
                v.pitch = v.pitchTo = p;
                // A chord shares the note's loudness instead of adding up to a shout.
                v.volume = base.volume / std::sqrt(double(step.pitches.size()));
                voices.push_back(v);
            }
            t += step.beats * beat;
        }
    }
    // Parts share this value, so the longest one counts. It includes final rests and the gap left
    // by the gate, but no release tails.
    nominalEnd = std::max(nominalEnd, t);
}

void readPart(const ArtField& f, std::vector<Voice>& voices, double& nominalEnd) {
    std::string type = f.get("type").string();
    if (type == "melody") return readMelody(f, voices, nominalEnd);
    Voice v;
    if (type == "tone") {
        f.allowOnly({"type", "comment", "at", "length", "volume", "envelope", "wave", "vibrato", "pitch",
                     "to", "curve"});
        readCommon(f, v);
        readToneFields(f, v);
        v.pitch = v.pitchTo = readPitch(f.get("pitch"));
        if (f.has("to")) v.pitchTo = readPitch(f.get("to"));
        if (f.has("curve")) {
            std::string c = f.get("curve").string();
            if (c != "exp" && c != "linear") f.get("curve").fail("must be \"exp\" or \"linear\"");
            v.expCurve = c == "exp";
        }
    } else if (type == "noise") {
        f.allowOnly({"type", "comment", "at", "length", "volume", "envelope", "color", "cutoff", "cutoffTo",
                     "highpass", "seed"});
        v.noise = true;
        // Set before readCommon, which lets the recipe override single fields of this shorter
        // envelope.
        v.env = {0.002, 0.03, 0.4, 0.05};
        readCommon(f, v);
        if (f.has("color")) {
            std::string c = f.get("color").string();
            if (c == "white")
                v.color = Voice::Color::White;
            else if (c == "pink")
                v.color = Voice::Color::Pink;
            else if (c == "brown")
                v.color = Voice::Color::Brown;
            else
                f.get("color").fail("must be \"white\", \"pink\" or \"brown\"");
        }
        // Sets both ends, so the filter stands still unless "cutoffTo" then moves its end.
        if (f.has("cutoff")) v.cutoff = v.cutoffTo = f.get("cutoff").numberIn(20, 20000);
        if (f.has("cutoffTo")) v.cutoffTo = f.get("cutoffTo").numberIn(20, 20000);
        if (f.has("highpass")) v.highpass = f.get("highpass").numberIn(20, 20000);
        if (f.has("seed")) v.seed = unsigned(f.get("seed").integerIn(1, 1 << 30));
    } else {
        f.get("type").fail("\"" + type + "\" is not a part type (tone, noise, melody)");
    }
    // Shared by tone and noise; a melody has returned by now, its lengths coming from its notes.
    v.held = f.get("length").numberIn(0.001, 600);
    nominalEnd = std::max(nominalEnd, v.at + v.held);
    voices.push_back(v);
}

// The fraction of the distance to its input that a one-pole filter covers per sample. It lies
// between 0 and 1 for a positive cutoff, and a higher cutoff follows faster: kSampleRate / kTau
// gives 1 - 1/e, about 0.63.
double onePoleCoefficient(double cutoff) {
    return 1 - std::exp(-kTau * cutoff / kSampleRate);
}

// Adds one voice to the mix without clearing it, so voices overlap freely and their sum may pass
// 1; renderRecipe scales it afterwards.
void renderVoice(const Voice& v, std::vector<double>& mix, bool loop) {
    const std::size_t n = mix.size();
    const long start = std::lround(v.at * kSampleRate);
    const long count = std::lround((v.held + v.env.release) * kSampleRate);
    double phase = 0, low = 0, high = 0, pinkA = 0, pinkB = 0, pinkC = 0, brown = 0;
    // Starts the noise generator from the seed alone, so the same seed gives the same noise.
    unsigned state = v.seed * 2654435761u + 1;
    for (long i = 0; i < count; ++i) {
        long at = start + i;
        if (!loop && at >= long(n)) break;
        const double t = double(i) / kSampleRate;
        // Runs from 0 to 1 over the held time and then stays at 1, so glides and filter sweeps
        // arrive as the release starts.
        const double progress = v.held > 0 ? std::min(1.0, t / v.held) : 1;
        double s = 0;
        if (v.noise) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            // Maps the 32-bit state to the range from -1 up to just below 1.
            double white = double(state) / 2147483648.0 - 1;
            switch (v.color) {
                case Voice::Color::White:
                    s = white;
                    break;
                case Voice::Color::Pink:
                    pinkA = 0.99765 * pinkA + white * 0.0990460;
                    pinkB = 0.96300 * pinkB + white * 0.2965164;
                    pinkC = 0.57000 * pinkC + white * 1.0526913;
                    s = (pinkA + pinkB + pinkC + white * 0.1848) * 0.25;
                    break;
                case Voice::Color::Brown:
                    // Brown noise is a running sum of small steps; the clamp stops it from
                    // wandering out of range.
                    brown = std::clamp(brown + white * 0.05, -1.0, 1.0);
                    s = brown;
                    break;
            }
            if (v.cutoff > 0) {
                // Sweeps by equal ratios in equal times, which needs both cutoffs above zero; the
                // recipe limits see to that.
                double cutoff = v.cutoff * std::pow(v.cutoffTo / v.cutoff, progress);
                low += onePoleCoefficient(cutoff) * (s - low);
                s = low;
            }
            if (v.highpass > 0) {
                // The high-pass is the signal minus its own low-passed copy.
                high += onePoleCoefficient(v.highpass) * (s - high);
                s -= high;
            }
        } else {
            // Halfway from 440 to 880 Hz the exponential curve is at about 622 Hz, a musical half
            // octave, and the linear one at 660 Hz.
            double f = v.expCurve ? v.pitch * std::pow(v.pitchTo / v.pitch, progress)
                                  : v.pitch + (v.pitchTo - v.pitch) * progress;
            // The depth is the swing to either side: a depth of 12 semitones takes the pitch up to
            // double and down to half.
            if (v.vibratoDepth > 0)
                f *= std::pow(2.0, v.vibratoDepth / 12 * std::sin(kTau * v.vibratoRate * t));
            // Phase is accumulated instead of computed as frequency times time; with a gliding
            // pitch the product would jump from sample to sample.
            phase += kTau * f / kSampleRate;
            if (phase > kTau * 1024) phase -= kTau * 1024;
            s = waveAt(v.wave, phase, t);
        }
        const double value = s * v.volume * envelopeAt(v.env, t, v.held);
        // A background loop's tails wrap to its start, so the seam cannot be heard.
        mix[std::size_t(loop ? at % long(n) : at)] += value;
    }
}

void lowpassMix(std::vector<double>& mix, double cutoff, bool loop) {
    const double k = onePoleCoefficient(cutoff);
    double y = 0;
    // A loop runs through twice, so that the filter starts the kept pass as it ends it.
    if (loop)
        for (double x : mix) y += k * (x - y);
    // The right side runs first, so the filter sees the old sample before the new output
    // overwrites it.
    for (double& x : mix) x = y += k * (x - y);
}

}  // namespace

// Settles the length only after all parts are read, because without an explicit "length" it
// follows from the voices.
Pcm renderRecipe(const ArtField& recipe) {
    recipe.allowOnly({"comment", "length", "loop", "peak", "lowpass", "parts"});
    const bool loop = recipe.has("loop") && recipe.get("loop").boolean();
    const double peak = recipe.has("peak") ? recipe.get("peak").numberIn(0.05, 0.9) : 0.5;
    std::vector<Voice> voices;
    double nominalEnd = 0;
    ArtField parts = recipe.get("parts");
    if (parts.size() == 0) parts.fail("holds no parts");
    for (std::size_t i = 0; i < parts.size(); ++i) readPart(parts.at(i), voices, nominalEnd);

    double length = 0;
    if (recipe.has("length")) {
        // An explicit length cuts a one-shot's tails where the mix ends; in a loop, whatever runs
        // past it wraps to the start.
        length = recipe.get("length").numberIn(0.01, 600);
    } else if (loop) {
        length = nominalEnd;  // a loop lasts exactly its notes; their tails wrap around
    } else {
        for (const auto& v : voices) length = std::max(length, v.end());
    }
    // At least one sample, so that neither the modulo in renderVoice nor size() - 1 below meets an
    // empty mix.
    std::vector<double> mix(std::size_t(std::max(1L, std::lround(length * kSampleRate))), 0.0);
    for (const auto& v : voices) renderVoice(v, mix, loop);
    // Filtered before the peak is measured, since filtering changes the level.
    if (recipe.has("lowpass")) lowpassMix(mix, recipe.get("lowpass").numberIn(100, 20000), loop);

    double loudest = 0;
    for (double x : mix) loudest = std::max(loudest, std::abs(x));
    // A loudest sample of 2.0 with a peak of 0.5 gives a gain of 0.25. A silent mix gets 0, which
    // avoids a division by zero.
    const double gain = loudest > 0 ? peak / loudest : 0;
    Pcm pcm;
    pcm.samples.resize(mix.size());
    // One-shots fade over their first and last few milliseconds, which keeps them click-free.
    const std::size_t fade = loop ? 0 : std::min<std::size_t>(mix.size() / 4, kSampleRate / 250);
    // Each fade covers at most a quarter of the sound, so the two never overlap. When there is a
    // fade, the first and last samples come out as zero.
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double g = gain;
        if (fade > 0 && i < fade) g *= double(i) / fade;
        if (fade > 0 && mix.size() - 1 - i < fade) g *= double(mix.size() - 1 - i) / fade;
        // Full scale is 32767 on both sides, so 1.0 fits a 16-bit sample; a value of 0.5 becomes
        // 16384.
        pcm.samples[i] = std::int16_t(std::lround(std::clamp(mix[i] * g, -1.0, 1.0) * 32767));
    }
    return pcm;
}

// Writes the 44-byte header and then the samples, lowest byte first throughout as WAV requires,
// whatever the machine's own byte order.
std::string wavFile(const Pcm& pcm) {
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(char(v & 0xff));
        out.push_back(char(v >> 8));
    };
    const std::uint32_t dataBytes = std::uint32_t(pcm.samples.size() * 2);
    out += "RIFF";
    // The bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data chunk's
    // header, plus the data. For 1000 samples that is 36 + 2000 = 2036.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    // Size of the format chunk's body, the six fields that follow.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(std::uint32_t(pcm.sampleRate));
    // Bytes per second; the next two fields are the bytes per sample frame and the bits per
    // sample.
    u32(std::uint32_t(pcm.sampleRate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    // The cast keeps the two's complement bits, so -1 is written as ff ff.
    for (std::int16_t s : pcm.samples) u16(std::uint16_t(s));
    return out;
}

}  // namespace artpack
