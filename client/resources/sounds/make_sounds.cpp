// Makes the client's sounds: short chimes and beeps, mono 16-bit PCM at
// 22050 Hz, written as <folder>/<id>.wav. The output is fully determined by
// the tables below, so every build lays out the same files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int sample_rate = 22050;
constexpr double pi = 3.14159265358979323846;

struct Note {
    double frequency;  // Hz
    int start_ms;
    int length_ms;
    double level;      // 0..1
    bool bright;       // beep (odd harmonics) rather than chime
};

struct Sound {
    int id;
    int length_ms;
    std::vector<Note> notes;
};

std::vector<std::int16_t> render(const Sound& sound) {
    std::vector<double> mix(static_cast<std::size_t>(sound.length_ms) * sample_rate / 1000, 0.0);
    for (const Note& note : sound.notes) {
        const std::size_t first = static_cast<std::size_t>(note.start_ms) * sample_rate / 1000;
        const std::size_t count = static_cast<std::size_t>(note.length_ms) * sample_rate / 1000;
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / sample_rate;
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, static_cast<double>(count - i) / (0.01 * sample_rate));
            const double decay = note.bright ? 1.0 : std::exp(-t * 9.0);
            const double w = 2 * pi * note.frequency * t;
            const double wave = note.bright
                                    ? std::sin(w) + std::sin(3 * w) / 3 + std::sin(5 * w) / 5
                                    : std::sin(w) + 0.35 * std::sin(2 * w) + 0.12 * std::sin(3 * w);
            mix[first + i] += note.level * attack * release * decay * wave;
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double v = std::max(-1.0, std::min(1.0, mix[i] * 0.6));
        samples[i] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    return samples;
}

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string wave_image(const std::vector<std::int16_t>& samples) {
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    put32(out, 36 + data_size);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, sample_rate);
    put32(out, sample_rate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, data_size);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::vector<Sound> sounds() {
    std::vector<Sound> list = {
        // Alarm sound 1: three quick beeps.
        {109, 360, {{988, 0, 80, 0.8, true}, {988, 120, 80, 0.8, true}, {988, 240, 80, 0.8, true}}},
        // Alarm sound 2: a two-tone siren.
        {110, 400, {{784, 0, 100, 0.8, true}, {1175, 100, 100, 0.8, true},
                    {784, 200, 100, 0.8, true}, {1175, 300, 100, 0.8, true}}},
        // A data release is due soon: a falling-rising chime.
        {122, 400, {{659, 0, 400, 0.7, false}, {880, 150, 250, 0.7, false}}},
        // A news balloon: one ding.
        {125, 300, {{1047, 0, 300, 0.8, false}}},
        // A data release is published: three rising notes.
        {126, 450, {{523, 0, 450, 0.6, false}, {659, 120, 330, 0.6, false}, {784, 240, 210, 0.6, false}}},
        // A server notice or chat line: a falling pair.
        {127, 320, {{880, 0, 320, 0.7, false}, {659, 130, 190, 0.7, false}}},
    };
    // The order notices: a pair a fifth apart, a whole tone higher per id.
    for (int id = 129; id <= 137; ++id) {
        const double base = 440.0 * std::pow(2.0, (id - 129) * 2 / 12.0);
        list.push_back({id, 300, {{base, 0, 300, 0.7, false}, {base * 1.5, 110, 190, 0.6, false}}});
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <sounds folder>\n", argv[0]);
        return 2;
    }
    for (const Sound& sound : sounds()) {
        const std::string path = std::string(argv[1]) + "/" + std::to_string(sound.id) + ".wav";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << wave_image(render(sound));
        if (!out) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
