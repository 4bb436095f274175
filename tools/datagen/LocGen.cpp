// locgen: writes the string tables archive.
//
//   locgen <strings folder> <out lang.big> [more FRONTEND texts...]
//
// The folder holds GLOBAL.txt, FRONTEND.txt and PLATFORM.txt: UTF-8 lines
// "KEY<tab>text" ('#' starts a comment line; "\n" in a text is a line
// break). Each becomes a ".loc" member (a count, the UTF-16 keys, then the
// UTF-16 texts) for English, and the same texts are copied as the French,
// Italian, Spanish and German members. Further files of the same form (the
// world's club names) are added to the FRONTEND table. The archive is then
// read back through the game's decoder: a member that does not fit its
// table, or a core key that no table holds, fails the build.
#include "Core/file/BigFile.h"
#include "Core/text/Language.h"
#include "game/common/FeString.h"
#include "tools/common/BigWriter.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const char *const kTables[3] = {"GLOBAL", "FRONTEND", "PLATFORM"};
const char *const kLanguages[5] = {"eng", "fre", "ita", "spa", "ger"};

struct Entry {
    std::string key;
    std::u16string text;
};

bool DecodeUtf8(const std::string &in, std::u16string *out)
{
    out->clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = (unsigned char)in[i];
        uint32_t cp, extra;
        if (c < 0x80) cp = c, extra = 0;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else return false; // beyond 16 bits: the tables hold UTF-16 units only
        if (i + extra >= in.size()) return false;
        for (uint32_t k = 1; k <= extra; ++k) {
            unsigned char d = (unsigned char)in[i + k];
            if ((d & 0xC0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3F);
        }
        i += extra + 1;
        out->push_back((char16_t)cp);
    }
    return true;
}

bool ReadTable(const std::string &path, std::vector<Entry> *out)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "locgen: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        std::string key = line.substr(0, tab), text;
        for (size_t i = tab == std::string::npos ? line.size() : tab + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                text.push_back('\n');
                ++i;
            } else {
                text.push_back(line[i]);
            }
        }
        Entry e{key, {}};
        if (key.empty() || !DecodeUtf8(text, &e.text)) {
            std::fprintf(stderr, "locgen: %s:%d: bad line\n", path.c_str(), number);
            return false;
        }
        out->push_back(e);
    }
    return true;
}

std::string Member(const std::vector<Entry> &entries)
{
    std::string out(4, '\0');
    uint32_t n = (uint32_t)entries.size();
    for (int i = 0; i < 4; ++i) out[i] = (char)(n >> (8 * i));
    auto put = [&](const std::u16string &s) {
        for (char16_t u : s) out += (char)(u & 0xFF), out += (char)(u >> 8);
        out += std::string(2, '\0');
    };
    for (const Entry &e : entries) put(std::u16string(e.key.begin(), e.key.end()));
    for (const Entry &e : entries) put(e.text);
    return out;
}

std::string Upper(std::string s)
{
    for (char &c : s) c = (char)std::toupper((unsigned char)c);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: locgen <strings folder> <out lang.big> [more FRONTEND texts...]\n");
        return 2;
    }
    std::printf("locgen: string tables\n");
    std::vector<BigWriterEntry> members;
    for (int t = 0; t < 3; ++t) {
        std::vector<Entry> entries;
        if (!ReadTable(std::string(argv[1]) + "/" + kTables[t] + ".txt", &entries)) return 1;
        for (int a = 3; t == 1 && a < argc; ++a)
            if (!ReadTable(argv[a], &entries)) return 1;
        std::string image = Member(entries);
        for (const char *lang : kLanguages) members.push_back({std::string(lang) + kTables[t] + ".loc", image});
    }
    std::vector<uint8_t> big = BigWriter_Build(members);
    if (big.empty()) {
        std::fprintf(stderr, "locgen: cannot build the archive\n");
        return 1;
    }

    // Read back as the game does.
    std::set<std::string> keys[5];
    for (int l = 0; l < 5; ++l) {
        for (int t = 0; t < 3; ++t) {
            std::string name = std::string(kLanguages[l]) + kTables[t] + ".loc";
            int32_t index = BigFile_MemFind(big.data(), (uint32_t)big.size(), name.c_str());
            if (index < 0) {
                std::fprintf(stderr, "locgen: %s missing from the archive\n", name.c_str());
                return 1;
            }
            const uint8_t *data = (const uint8_t *)BigFile_MemGetData(big.data(), (uint32_t)big.size(), index);
            uint32_t size = BigFile_MemGetSize(big.data(), (uint32_t)big.size(), index);
            std::vector<char> block(FeString_GetTextSize(t));
            uint32_t count = 0;
            int result = FeString_Decode(block.data(), (uint32_t)block.size(), data, size,
                                         (uint32_t)FeString_GetCapacity(t), &count);
            if (result != FESTRING_OK) {
                std::fprintf(stderr, "locgen: %s does not fit its table (result %d)\n", name.c_str(), result);
                return 1;
            }
            const char *p = block.data() + 4;
            for (uint32_t i = 0; i < count; ++i, p += std::strlen(p) + 1) keys[l].insert(Upper(p));
        }
        for (int32_t i = 0; i < LANGUAGE_CORE_COUNT; ++i) {
            if (!keys[l].count(Upper(Language_GetCoreKey(i)))) {
                std::fprintf(stderr, "locgen: %s: core key %s has no text\n", kLanguages[l], Language_GetCoreKey(i));
                return 1;
            }
        }
    }
    FILE *f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(big.data(), 1, big.size(), f) != big.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "locgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
