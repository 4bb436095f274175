// sndresgen: writes the default data's sound archive and crowd chant stream
// from the game's own sound table, so every sound record has its sample at
// its rate and length.
//
//   sndresgen <snd_res.big> <crd_en1.big>
//
// "audio\snd_res.big" holds the five sample banks as its members in the order
// crowd, splash (music A), effects, menu, splash (music B); each bank is a
// BIGF archive of 8-bit mono WAVs numbered by key (looping sounds carry a
// sampler chunk that loops the whole sample). The sounds are generated:
// clicks and chimes for the menus, thumps, whistles, rings and bounces for
// the match, filtered noise beds for the crowd, and two short looping tunes.
//
// "audio\crd_en1.big" is the crowd stream: a first entry that is a WAV (its
// format is the stream's), then raw 8-bit segments of crowd noise in the same
// format, names sorted so the game's chant index can search them.
//
// Deterministic. Exit status: 0 done, 1 failed, 2 wrong usage.
#include "game/presentation/audio/SoundTable.h"
#include "tools/common/BigWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kBanks = 5;
// Bank number of each archive member, in member order.
constexpr int kMemberBank[kBanks] = {2, 3, 1, 0, 4};
constexpr const char *kMemberName[kBanks] = {"crdmen1.big", "splash.big", "sfx.big", "SndMenu.big", "splash.big"};
// A record of length 0 still gets a short sample.
constexpr int kShortMs = 100;
constexpr uint32_t kStreamRate = 22050;
constexpr int kStreamSegments = 48;

void Put16(std::string &s, uint16_t v)
{
    s.push_back((char)(v & 0xFF));
    s.push_back((char)(v >> 8));
}

void Put32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; i++) s.push_back((char)((v >> (8 * i)) & 0xFF));
}

std::string Chunk(const char *tag, const std::string &body)
{
    std::string c(tag, 4);
    Put32(c, (uint32_t)body.size());
    if (body.size() & 1) return c + body + '\0';
    return c + body;
}

// An 8-bit mono PCM WAV; `loop` loops every frame.
std::string Wav8(uint32_t rate, const std::string &data, bool loop)
{
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, rate);
    Put32(fmt, rate);
    Put16(fmt, 1);
    Put16(fmt, 8);
    std::string chunks = Chunk("fmt ", fmt) + Chunk("data", data);
    if (loop) {
        std::string smpl;
        for (int i = 0; i < 7; i++) Put32(smpl, 0);
        Put32(smpl, 1);
        Put32(smpl, 0);
        Put32(smpl, 0);
        Put32(smpl, 0);
        Put32(smpl, 0);
        Put32(smpl, (uint32_t)data.size() - 1);
        Put32(smpl, 0);
        Put32(smpl, 0);
        chunks += Chunk("smpl", smpl);
    }
    std::string riff("RIFF");
    Put32(riff, (uint32_t)chunks.size() + 4);
    return riff + "WAVE" + chunks;
}

struct Noise {
    uint32_t x;
    explicit Noise(uint32_t seed) : x(seed * 2654435761u + 1) {}
    double Next()
    {
        x = x * 1664525u + 1013904223u;
        return ((double)(x >> 8) / 8388608.0) - 1.0;
    }
};

// -1..1 samples to unsigned 8-bit.
std::string To8(const std::vector<double> &v)
{
    std::string out(v.size(), '\0');
    for (size_t i = 0; i < v.size(); i++) {
        double s = v[i] < -1.0 ? -1.0 : v[i] > 1.0 ? 1.0 : v[i];
        out[i] = (char)(uint8_t)std::lround(128.0 + s * 127.0);
    }
    return out;
}

// Short fades at both ends of a one-shot so it starts and stops cleanly.
void Fade(std::vector<double> &v, uint32_t rate)
{
    size_t n = rate / 200;
    if (n * 2 > v.size()) n = v.size() / 2;
    for (size_t i = 0; i < n; i++) {
        double g = (double)i / (double)n;
        v[i] *= g;
        v[v.size() - 1 - i] *= g;
    }
}

size_t Frames(uint32_t rate, int ms) { return (size_t)((uint64_t)rate * (uint64_t)ms / 1000u); }

std::vector<double> MenuSound(int sample, uint32_t rate, int ms)
{
    std::vector<double> v(Frames(rate, ms));
    const double hz = 520.0 + 110.0 * sample;
    for (size_t i = 0; i < v.size(); i++) {
        double t = (double)i / rate;
        double env = std::exp(-t * 18.0);
        v[i] = 0.5 * env * (std::sin(2 * M_PI * hz * t) + 0.4 * std::sin(2 * M_PI * hz * 2.0 * t));
    }
    Fade(v, rate);
    return v;
}

std::vector<double> EffectSound(int sample, uint32_t rate, int ms)
{
    std::vector<double> v(Frames(rate, ms));
    Noise noise((uint32_t)sample + 100);
    const int kind = sample % 4;
    double low = 0.0;
    for (size_t i = 0; i < v.size(); i++) {
        double t = (double)i / rate;
        switch (kind) {
        case 0: // kick: a falling thump
            v[i] = 0.9 * std::exp(-t * 25.0) * std::sin(2 * M_PI * (140.0 - 200.0 * t) * t);
            break;
        case 1: // whistle with a trill
            v[i] = 0.5 * std::sin(2 * M_PI * (2700.0 + 120.0 * std::sin(2 * M_PI * 28.0 * t)) * t);
            break;
        case 2: // the post's ring
            v[i] = 0.6 * std::exp(-t * 9.0) *
                   (std::sin(2 * M_PI * 1250.0 * t) + 0.5 * std::sin(2 * M_PI * 1890.0 * t) +
                    0.3 * std::sin(2 * M_PI * 3110.0 * t)) / 1.8;
            break;
        default: // bounce: a low noise burst
            low += 0.15 * (noise.Next() - low);
            v[i] = 2.5 * std::exp(-t * 30.0) * low;
            break;
        }
    }
    Fade(v, rate);
    return v;
}

// A crowd bed: low-passed noise swelling slowly, whole periods of the swell
// so the loop joins.
std::vector<double> CrowdBed(int sample, uint32_t rate, int ms)
{
    std::vector<double> v(Frames(rate, ms));
    Noise noise((uint32_t)sample + 500);
    double a = 0.0, b = 0.0;
    const double cycles = 1.0 + sample % 3;
    for (size_t i = 0; i < v.size(); i++) {
        a += 0.25 * (noise.Next() - a);
        b += 0.05 * (noise.Next() - b);
        double phase = (double)i / (double)v.size();
        double swell = 0.75 + 0.25 * std::sin(2 * M_PI * cycles * phase);
        v[i] = swell * (1.3 * a + 2.0 * b);
    }
    return v;
}

// A looping tune of four notes with a soft attack per note.
std::vector<double> Tune(int bank, uint32_t rate, int ms)
{
    static const double notesA[4] = {261.63, 329.63, 392.00, 329.63};
    static const double notesB[4] = {220.00, 261.63, 329.63, 293.66};
    const double *notes = bank == 3 ? notesA : notesB;
    std::vector<double> v(Frames(rate, ms));
    const size_t per = v.size() / 4;
    for (size_t i = 0; i < v.size(); i++) {
        size_t n = per ? i / per : 0;
        if (n > 3) n = 3;
        double t = (double)(i - n * per) / rate;
        double env = std::min(1.0, t * 40.0) * std::exp(-t * 1.5);
        double tt = (double)i / rate;
        v[i] = 0.45 * env * (std::sin(2 * M_PI * notes[n] * tt) + 0.3 * std::sin(2 * M_PI * notes[n] * 2.0 * tt));
    }
    return v;
}

std::vector<uint8_t> Bank(int bank)
{
    std::vector<BigWriterEntry> entries;
    for (const SoundTableRow &r : AUDIO_SOUND_TABLE) {
        if (r.bank != bank) continue;
        if ((size_t)r.sample != entries.size()) {
            std::fprintf(stderr, "sndresgen: bank %d samples are not numbered in table order\n", bank);
            return {};
        }
        const int ms = r.length > 0 ? r.length : kShortMs;
        std::vector<double> v;
        switch (bank) {
        case 0: v = MenuSound(r.sample, (uint32_t)r.rate, ms); break;
        case 1: v = EffectSound(r.sample, (uint32_t)r.rate, ms); break;
        case 2: v = CrowdBed(r.sample, (uint32_t)r.rate, ms); break;
        default: v = Tune(bank, (uint32_t)r.rate, ms); break;
        }
        char name[17];
        std::snprintf(name, sizeof name, "k%02d.wav", r.key);
        entries.push_back({name, Wav8((uint32_t)r.rate, To8(v), r.looping != 0)});
    }
    std::string error;
    std::vector<uint8_t> image = BigWriter_Build(entries, 1, &error);
    if (image.empty()) std::fprintf(stderr, "sndresgen: bank %d: %s\n", bank, error.c_str());
    return image;
}

// A crowd clip: noise under a cheer's or a groan's envelope.
std::string CrowdClip(int index, bool wav)
{
    const int ms = 600 + (index * 137) % 600;
    std::vector<double> v(Frames(kStreamRate, ms));
    Noise noise((uint32_t)index + 900);
    double a = 0.0;
    const bool cheer = index % 2 == 0;
    for (size_t i = 0; i < v.size(); i++) {
        double p = (double)i / (double)v.size();
        a += (cheer ? 0.35 : 0.08) * (noise.Next() - a);
        double env = cheer ? std::sin(M_PI * p) : std::exp(-p * 2.0) * std::min(1.0, p * 20.0);
        v[i] = (cheer ? 1.4 : 2.4) * env * a;
    }
    std::string data = To8(v);
    return wav ? Wav8(kStreamRate, data, false) : data;
}

bool Write(const char *path, const std::vector<uint8_t> &image)
{
    std::string error;
    if (image.empty()) return false;
    if (!BigWriter_WriteFile(path, image, &error)) {
        std::fprintf(stderr, "sndresgen: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sndresgen <snd_res.big> <crd_en1.big>\n");
        return 2;
    }
    std::printf("sndresgen: sound banks\n");
    std::vector<BigWriterEntry> members;
    for (int m = 0; m < kBanks; m++) {
        std::vector<uint8_t> bank = Bank(kMemberBank[m]);
        if (bank.empty()) return 1;
        members.push_back({kMemberName[m], std::string(bank.begin(), bank.end())});
    }
    std::string error;
    if (!Write(argv[1], BigWriter_Build(members, 1, &error))) return 1;
    std::printf("sndresgen: crowd stream\n");
    std::vector<BigWriterEntry> segments;
    for (int i = 0; i < kStreamSegments; i++) {
        char name[17];
        std::snprintf(name, sizeof name, i == 0 ? "crd%02d.wav" : "crd%02d.pcm", i);
        segments.push_back({name, CrowdClip(i, i == 0)});
    }
    if (!Write(argv[2], BigWriter_Build(segments, 1, &error))) return 1;
    return 0;
}
