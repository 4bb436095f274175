// sndbank: builds a sample bank, a BIGF archive whose entries are WAV files
// (names ending ".wav") or headerless 8-bit mu-law recordings (any other
// name; the third character after the dot gives the rate: 1 11000 Hz,
// 2 22050, 3 32000, 4 44100), as the sound module loads them.
//
//   sndbank <out.big> <entry> [<entry> ...]
//
// Entries, in archive order:
//   <name>=tone:<hz>:<ms>[:<rate>[:<amplitude>[:loop]]]
//       a sine tone with 5 ms fades; "loop" adds a sampler chunk that loops
//       the whole sound (WAV only)
//   <name>=noise:<ms>[:<rate>[:<amplitude>[:<seed>]]]
//       a burst of white noise with 5 ms fades
//   <name>=@<path>
//       a file's bytes as they are (a WAV file, mu-law data, or a bank)
// The rate defaults to 22050 Hz (for mu-law names, the name's rate; a
// different one is refused) and the amplitude to 8000. Generated WAVs are
// 16-bit mono PCM. A ".wav" file given by path must be a PCM WAV whose data
// chunk lies inside the file.
//
// Names must have 1 to 16 characters. Exit status: 0 done, 1 failed, 2 wrong
// usage.
#include "platform/os/LittleEndian.h"
#include "tools/common/BigWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <strings.h>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: sndbank <out.big> <entry> [<entry> ...]\n"
                 "  <name>=tone:<hz>:<ms>[:<rate>[:<amplitude>[:loop]]]\n"
                 "  <name>=noise:<ms>[:<rate>[:<amplitude>[:<seed>]]]\n"
                 "  <name>=@<path>\n");
    return 2;
}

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
    return c + body;
}

std::string Wav(uint32_t rate, const std::vector<int16_t> &samples, bool loop)
{
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, rate);
    Put32(fmt, rate * 2);
    Put16(fmt, 2);
    Put16(fmt, 16);
    std::string data;
    for (int16_t v : samples) Put16(data, (uint16_t)v);
    std::string chunks = Chunk("fmt ", fmt) + Chunk("data", data);
    if (loop) {
        std::string smpl;
        for (int i = 0; i < 7; i++) Put32(smpl, 0);
        Put32(smpl, 1); // one loop
        Put32(smpl, 0);
        Put32(smpl, 0); // cue id
        Put32(smpl, 0); // forward
        Put32(smpl, 0); // first frame
        Put32(smpl, (uint32_t)samples.size() - 1); // last frame
        Put32(smpl, 0);
        Put32(smpl, 0);
        chunks += Chunk("smpl", smpl);
    }
    std::string riff("RIFF");
    Put32(riff, (uint32_t)chunks.size() + 4);
    return riff + "WAVE" + chunks;
}

uint8_t MulawEncode(int16_t sample)
{
    int s = sample;
    int sign = 0;
    if (s < 0) {
        sign = 0x80;
        s = -s;
    }
    if (s > 32635) s = 32635;
    s += 0x84;
    int exponent = 7;
    for (int mask = 0x4000; !(s & mask) && exponent > 0; mask >>= 1) exponent--;
    int mantissa = (s >> (exponent + 3)) & 0x0F;
    return (uint8_t)~(sign | (exponent << 4) | mantissa);
}

bool IsWavName(const std::string &name)
{
    size_t dot = name.rfind('.');
    return dot != std::string::npos && strcasecmp(name.c_str() + dot, ".wav") == 0;
}

// The rate a mu-law entry plays at, from its name; 0 when it has none.
uint32_t MulawRate(const std::string &name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 3 >= name.size()) return 0;
    switch (name[dot + 3]) {
    case '1': return 11000;
    case '2': return 22050;
    case '3': return 32000;
    case '4': return 44100;
    default: return 0;
    }
}

std::vector<std::string> Split(const std::string &s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t colon = s.find(':', start);
        parts.push_back(s.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return parts;
}

bool Number(const std::string &s, double *out)
{
    char *end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(*out);
}

void Fade(std::vector<int16_t> &samples, uint32_t rate)
{
    size_t n = rate / 200; // 5 ms
    if (n * 2 > samples.size()) n = samples.size() / 2;
    for (size_t i = 0; i < n; i++) {
        double g = (double)i / n;
        samples[i] = (int16_t)std::lround(samples[i] * g);
        samples[samples.size() - 1 - i] = (int16_t)std::lround(samples[samples.size() - 1 - i] * g);
    }
}

// A PCM WAV whose data chunk lies inside the file.
bool WavUsable(const std::string &b)
{
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    size_t fmt = b.find("fmt ", 12);
    if (fmt == std::string::npos || fmt + 24 > b.size()) return false;
    const uint8_t *bytes = (const uint8_t *)b.data();
    if (LittleEndian_U32(bytes + fmt + 4) < 16 || (uint8_t)b[fmt + 8] != 1 || b[fmt + 9] != 0) return false;
    size_t data = b.find("data", fmt + 24);
    if (data == std::string::npos || data + 8 > b.size()) return false;
    uint32_t size = LittleEndian_U32(bytes + data + 4);
    return size > 0 && size <= b.size() - (data + 8);
}

bool MakeEntry(const std::string &arg, BigWriterEntry &e)
{
    size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "sndbank: entry '%s' has no name\n", arg.c_str());
        return false;
    }
    e.name = arg.substr(0, eq);
    std::string source = arg.substr(eq + 1);
    const bool wav = IsWavName(e.name);
    if (!source.empty() && source[0] == '@') {
        std::ifstream in(source.substr(1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "sndbank: cannot read %s\n", source.c_str() + 1);
            return false;
        }
        e.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (wav && !WavUsable(e.data)) {
            std::fprintf(stderr, "sndbank: %s is not a PCM WAV with all its data\n", source.c_str() + 1);
            return false;
        }
        if (!wav && MulawRate(e.name) == 0 && e.data.compare(0, 4, "BIGF") != 0) {
            std::fprintf(stderr, "sndbank: '%s' names no mu-law rate\n", e.name.c_str());
            return false;
        }
        return true;
    }
    std::vector<std::string> p = Split(source);
    bool tone = p[0] == "tone";
    if (!tone && p[0] != "noise") {
        std::fprintf(stderr, "sndbank: unknown sound '%s'\n", source.c_str());
        return false;
    }
    size_t at = 1;
    double hz = 0, ms = 0, rate = wav ? 22050 : MulawRate(e.name), amplitude = 8000, seed = 1;
    bool loop = false;
    if (tone && !(at < p.size() && Number(p[at++], &hz) && hz > 0)) return Usage(), false;
    if (!(at < p.size() && Number(p[at++], &ms) && ms > 0 && ms <= 60000)) return Usage(), false;
    if (at < p.size() && !p[at].empty() && !Number(p[at], &rate)) return Usage(), false;
    at++;
    if (at < p.size() && !p[at].empty() && !Number(p[at], &amplitude)) return Usage(), false;
    at++;
    if (at < p.size()) {
        if (tone && p[at] == "loop")
            loop = true;
        else if (tone || !Number(p[at], &seed))
            return Usage(), false;
    }
    if (rate < 100 || rate > 200000 || amplitude < 0 || amplitude > 32767) {
        std::fprintf(stderr, "sndbank: rate or amplitude out of range in '%s'\n", arg.c_str());
        return false;
    }
    if (!wav && (uint32_t)rate != MulawRate(e.name)) {
        std::fprintf(stderr, "sndbank: '%s' plays at %u Hz, not %u\n", e.name.c_str(), MulawRate(e.name), (uint32_t)rate);
        return false;
    }
    if (loop && !wav) {
        std::fprintf(stderr, "sndbank: only WAV entries loop\n");
        return false;
    }
    size_t frames = (size_t)(rate * ms / 1000.0);
    if (frames < 2) frames = 2;
    std::vector<int16_t> samples(frames);
    uint32_t x = (uint32_t)seed;
    for (size_t i = 0; i < frames; i++) {
        double v;
        if (tone) {
            v = std::sin(2.0 * M_PI * hz * (double)i / rate);
        } else {
            x = x * 1664525u + 1013904223u;
            v = ((double)(x >> 8) / 8388608.0) - 1.0;
        }
        samples[i] = (int16_t)std::lround(v * amplitude);
    }
    if (!loop) Fade(samples, (uint32_t)rate);
    if (wav) {
        e.data = Wav((uint32_t)rate, samples, loop);
    } else {
        e.data.clear();
        for (int16_t v : samples) e.data.push_back((char)MulawEncode(v));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) return Usage();
    std::vector<BigWriterEntry> entries;
    for (int i = 2; i < argc; i++) {
        BigWriterEntry e;
        if (!MakeEntry(argv[i], e)) return 1;
        entries.push_back(e);
    }
    std::string error;
    std::vector<uint8_t> image = BigWriter_Build(entries, 1, &error);
    if (image.empty()) {
        std::fprintf(stderr, "sndbank: %s\n", error.c_str());
        return 1;
    }
    if (!BigWriter_WriteFile(argv[1], image, &error)) {
        std::fprintf(stderr, "sndbank: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
