// Writes the fanfare played when an alert falls due today: a short brass-like call, 16-bit mono PCM WAV.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Note
{
    double start; // seconds
    double length; // seconds, release included
    double frequency; // Hz
    double level; // 0..1
    bool held; // a long note: slower release and a little vibrato
};

// Rises fast with a small overshoot, settles, and fades out over the release.
double envelope(double t, const Note& n)
{
    const double attack = 0.025;
    const double settle = 0.09;
    const double release = n.held ? 0.45 : 0.05;
    double e = 0.0;
    if (t < attack)
        e = std::pow(t / attack, 1.5);
    else if (t < attack + settle)
        e = 1.0 - 0.22 * (t - attack) / settle;
    else
        e = 0.78;
    const double untilEnd = n.length - t;
    if (untilEnd < release)
        e *= std::max(0.0, untilEnd / release) * std::max(0.0, untilEnd / release);
    return e;
}

// Adds one note to the mix. Brass grows brighter as it grows louder, so the upper harmonics follow
// the envelope; the pitch scoops up into the note and a held note gets a gentle vibrato.
void addNote(std::vector<double>& mix, const Note& n)
{
    const int first = static_cast<int>(n.start * kRate);
    const int count = static_cast<int>(n.length * kRate);
    double phase = 0.0;
    for (int i = 0; i < count && first + i < static_cast<int>(mix.size()); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = envelope(t, n);
        double pitch = n.frequency * (1.0 - 0.012 * std::exp(-t / 0.03));
        if (n.held && t > 0.25)
            pitch *= 1.0 + 0.004 * std::min(1.0, (t - 0.25) / 0.3) * std::sin(2.0 * std::numbers::pi * 5.2 * t);
        phase += 2.0 * std::numbers::pi * pitch / kRate;
        const double brightness = 0.28 + 0.40 * env;
        double sample = 0.0;
        double weight = 1.0;
        for (int h = 1; h <= 12 && h * pitch < kRate * 0.45; ++h) {
            sample += weight * std::sin(h * phase);
            weight *= brightness;
        }
        mix[first + i] += n.level * env * sample;
    }
}

void put16(std::ofstream& out, std::uint16_t v)
{
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make_fanfare OUTPUT.wav\n", stderr);
        return 2;
    }

    // G4 C5 E5 staccato, then G5 held over a C major chord.
    const double g4 = 392.00, c5 = 523.25, e5 = 659.26, g5 = 783.99;
    const double step = 0.14;
    const std::vector<Note> notes = {
        {0.0 * step, 0.12, g4, 0.55, false},
        {1.0 * step, 0.12, c5, 0.55, false},
        {2.0 * step, 0.12, e5, 0.55, false},
        {3.0 * step, 1.30, g5, 0.60, true},
        {3.0 * step, 1.30, e5, 0.30, true},
        {3.0 * step, 1.30, c5, 0.30, true},
    };

    const double total = 3.0 * step + 1.30 + 0.05;
    std::vector<double> mix(static_cast<std::size_t>(total * kRate), 0.0);
    for (const Note& n : notes)
        addNote(mix, n);

    double peak = 0.0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    const double scale = peak > 0.0 ? 0.7 * 32767.0 / peak : 0.0;

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "make_fanfare: cannot write %s\n", argv[1]);
        return 1;
    }
    const auto dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2); // bytes per second
    put16(out, 2); // block align
    put16(out, 16); // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    for (double s : mix) {
        const long v = std::lround(std::clamp(s * scale, -32768.0, 32767.0));
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_fanfare: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
